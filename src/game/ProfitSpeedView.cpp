/*
 * Formats an income rate as a shortened dollar amount per second and writes it into the referenced
 * text.
 */
#include "game/ProfitSpeedView.h"

#include "engine/assets/FieldVisitor.h"
#include "util/NumberUtil.h"

void ProfitSpeedView::Reflect(engine::FieldVisitor& visitor) {
    visitor.Reference("_speedText", _speedText, {.required = true});
}

void ProfitSpeedView::SetSpeed(float speed) {
    _speedText->SetText("$" + NumberUtil::Shorten(static_cast<double>(speed)) + "/sec");
}
