#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionBag.h"
#include "engine/tween/TweenHandle.h"

class Game;

// The coin beside the money pops when a fare lands. A pop that is still running is left to finish,
// so a burst of fares reads as a steady bounce rather than a jitter.
class CoinPop : public engine::Component {
public:
    void Start() override;
    void Reflect(engine::FieldVisitor& visitor) override;

    bool IsPopping() const;

private:
    void Pop();

    engine::Ref<Game> _game;
    float _punch = 0.25f;  // scale added at the height of the pop
    float _duration = 0.2f;  // seconds
    int _vibrations = 1;
    engine::SubscriptionBag _subscriptions;
    engine::TweenHandle _pop;
};
