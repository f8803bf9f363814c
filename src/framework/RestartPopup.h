#pragma once

#include "engine/core/Component.h"
#include "engine/rx/SubscriptionBag.h"

namespace engine {
class Button;
}

// A popup whose one button restarts the game: the click reloads the active scene at the end of the
// frame and hides the popup, so a popup kept across the reload comes back hidden.
class RestartPopup : public engine::Component {
public:
    void Start() override;

protected:
    virtual engine::Button* RestartButton() const = 0;

private:
    void Restart();

    engine::SubscriptionBag _subscriptions;
};
