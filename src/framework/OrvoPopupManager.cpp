/*
 * Shows a popup by activating its object; hiding it again is not handled here.
 */
#include "framework/OrvoPopupManager.h"

#include "engine/core/SceneObject.h"
#include "framework/ClearPopup.h"
#include "framework/GameOverPopup.h"

void OrvoPopupManager::ShowClearPopup() {
    // An empty reference makes the call do nothing.
    if (ClearPopup* popup = _clearPopup.Get()) popup->Object().SetActive(true);
}

void OrvoPopupManager::ShowGameOverPopup() {
    if (GameOverPopup* popup = _gameOverPopup.Get()) popup->Object().SetActive(true);
}

void OrvoPopupManager::Reflect(engine::FieldVisitor& visitor) {
    OrvoSingletonBehaviour::Reflect(visitor);
    visitor.Reference("_clearPopup", _clearPopup, {.required = true});
    visitor.Reference("_gameOverPopup", _gameOverPopup, {.required = true});
}
