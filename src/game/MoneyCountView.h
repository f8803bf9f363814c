#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// Shows the player's money; the label punches when the amount rises.
class MoneyCountView : public engine::Component {
public:
    void SetCount(int64_t count);
    // The label counts up from `from` to the amounts SetCount gives it, over `seconds` of game time,
    // and punches when it gets there (money collected at once, as the earnings while away).
    void CountUpFrom(int64_t from, float seconds);
    bool IsCountingUp() const { return _countUp.has_value(); }

    engine::Text* CountText() const { return _countText.Get(); }
    void Update() override;
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    struct CountUp {
        int64_t from;
        double start;  // game clock
        float seconds;
    };
    void Show(int64_t count);

    engine::Ref<engine::Text> _countText;
    int64_t _prevCount = std::numeric_limits<int64_t>::max();  // so the first call never punches
    int64_t _target = 0;  // the last amount SetCount gave
    std::optional<CountUp> _countUp;
};
