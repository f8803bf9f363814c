/*
 * Registers the retry button that RestartPopup reaches through the RestartButton override.
 */
#include "framework/GameOverPopup.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/ui/Button.h"

void GameOverPopup::Reflect(engine::FieldVisitor& visitor) {
    visitor.Reference("_retryBtn", _retryBtn, {.required = true});
}
