/*
 * Writes a dollar amount to a label, either at once or by a count-up that Update advances. While a
 * count-up runs, SetCount only stores the target; Update reads it afresh and at the end hands it
 * back to SetCount, which writes the exact amount.
 */
#include "game/MoneyCountView.h"

#include <algorithm>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "util/NumberUtil.h"

void MoneyCountView::Reflect(engine::FieldVisitor& visitor) {
    visitor.Reference("_countText", _countText, {.required = true});
}

void MoneyCountView::SetCount(int64_t count) {
    _target = count;
    if (_countUp) return;  // the count-up reaches it
    engine::Text& text = *_countText;
    if (_prevCount < count) {
        engine::Tweens::KillAll(text.GetTransform(), true);
        engine::Tweens::PunchScale(text.GetTransform(), glm::vec3(0.1f), 0.15f, 10, 1.0f);
    }
    Show(count);
    _prevCount = count;
}

void MoneyCountView::CountUpFrom(int64_t from, float seconds) {
    _countUp = CountUp{from, GetWorld().GetTime().FrameTime(), seconds};
    // With the baseline at the starting amount, the closing SetCount sees a rise and punches.
    _prevCount = from;
    Show(from);
}

void MoneyCountView::Update() {
    if (!_countUp) return;
    const double elapsed = GetWorld().GetTime().FrameTime() - _countUp->start;
    // A target not above the start ends the count-up at once, so SetCount has to supply the larger
    // amount before the next Update.
    if (_countUp->seconds <= 0.0f || elapsed >= _countUp->seconds || _target <= _countUp->from) {
        // Cleared first, since SetCount returns early while _countUp is set.
        _countUp.reset();
        SetCount(_target);
        return;
    }
    // OutQuad is quick at first: from 100 to 300, half the time gives 0.75 and shows 250.
    const float eased = engine::Evaluate(engine::Ease::OutQuad, static_cast<float>(elapsed / _countUp->seconds));
    const double span = static_cast<double>(_target) - static_cast<double>(_countUp->from);
    Show(_countUp->from + static_cast<int64_t>(span * std::clamp(eased, 0.0f, 1.0f)));
}

void MoneyCountView::Show(int64_t count) {
    _countText->SetText("$" + NumberUtil::Shorten(static_cast<double>(count)));
}
