#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionBag.h"
#include "engine/ui/Text.h"
#include "game/AwayEarnings.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine
class Game;
class MoneyCountView;

// The "Welcome back!" popup: offers what the park earned while the player was away, with the time
// away and a COLLECT button that credits it once. The scene sets how much an absence earns (the
// factor, the cap and the shortest absence that counts); the program reckons it when a saved park
// comes back, and when the game resumes after a pause (a hidden browser tab), and offers it here.
// Lives on an object that stays active, as the popup itself starts hidden, and that a restart loads
// again (not one kept across scene loads): it belongs to the park it offers to.
class WelcomeBackView : public engine::Component {
public:
    void Start() override;
    void Reflect(engine::FieldVisitor& visitor) override;

    const AwayTuning& Tuning() const { return _tuning; }
    // Adds to what the popup offers and shows it; nothing for an amount of 0.
    void Offer(int64_t amount, double awaySeconds);
    // Offered and not collected yet: kept with the save, so a reload offers it again.
    int64_t Uncollected() const { return _offered; }
    bool IsShown() const;
    engine::Button* CollectButton() const { return _collectButton.Get(); }
    // Seconds the money label takes to count up to the collected money.
    static constexpr float CountUpSeconds = 1.2f;

private:
    void Collect();

    engine::Ref<Game> _game;
    engine::Ref<engine::SceneObject> _popup;
    engine::Ref<engine::Text> _awayText;  // "You were away 2 h 05 min"
    engine::Ref<engine::Text> _amountText;  // "+$12.5K"
    engine::Ref<engine::Button> _collectButton;
    engine::Ref<MoneyCountView> _moneyCountView;
    AwayTuning _tuning;
    int64_t _offered = 0;
    double _awaySeconds = 0.0;
    engine::SubscriptionBag _subscriptions;
};
