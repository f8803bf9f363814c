#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// Shows the player's money; the label punches when the amount rises.
class MoneyCountView : public engine::Component {
public:
    void SetCount(int64_t count);

    engine::Text* CountText() const { return _countText.Get(); }
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<engine::Text> _countText;
    int64_t _prevCount = std::numeric_limits<int64_t>::max();  // so the first call never punches
};
