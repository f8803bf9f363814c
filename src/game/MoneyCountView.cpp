/*
 * Writes the amount as shortened dollars and punches the label only when it exceeds the one shown
 * before.
 */
#include "game/MoneyCountView.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "util/NumberUtil.h"

void MoneyCountView::Reflect(engine::FieldVisitor& visitor) {
    visitor.Reference("_countText", _countText, {.required = true});
}

void MoneyCountView::SetCount(int64_t count) {
    engine::Text& text = *_countText;
    if (_prevCount < count) {
        // Ends a punch still running, so that quick payouts do not stack their scaling.
        engine::Tweens::KillAll(text.GetTransform(), true);
        engine::Tweens::PunchScale(text.GetTransform(), glm::vec3(0.1f), 0.15f, 10, 1.0f);
    }
    text.SetText("$" + NumberUtil::Shorten(static_cast<double>(count)));
    _prevCount = count;
}
