/*
 * Registers the button that RestartPopup reaches through the RestartButton override.
 */
#include "framework/ClearPopup.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/ui/Button.h"

void ClearPopup::Reflect(engine::FieldVisitor& visitor) {
    visitor.Reference("_nextBtn", _nextBtn, {.required = true});
}
