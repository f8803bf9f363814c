#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionBag.h"
#include "engine/ui/Text.h"

class Game;

// The ending: when the park is complete (the last field's wheel is full) it writes the time the park
// took and its income into the clear popup and shows it. Lives on an object that stays active, as
// the popup itself starts hidden. The popups are kept across restarts and the game is not, so it
// holds no game from the scene file: it takes up whichever game the scene plays, a restarted one too.
class ParkCompleteView : public engine::Component {
public:
    void Update() override;
    void Reflect(engine::FieldVisitor& visitor) override;

    // "12:05" for 725 seconds; hours count on as minutes.
    static std::string FormatDuration(double seconds);

private:
    void Show(double clearedAt);

    engine::Ref<Game> _game;  // the one it listens to; none after a restart until the next is found
    engine::Ref<engine::Text> _timeText;  // "Time 12:05"
    engine::Ref<engine::Text> _incomeText;  // "Income $1.25K/sec"
    engine::SubscriptionBag _subscriptions;
};
