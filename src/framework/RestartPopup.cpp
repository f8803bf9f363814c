/*
 * Subscribes to the button a derived popup supplies, and on its click requests the scene reload
 * before deactivating the popup's own object.
 */
#include "framework/RestartPopup.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

void RestartPopup::Start() {
    engine::Button* button = RestartButton();
    if (!button) return;
    _subscriptions.Add(button->OnClickAsObservable().Subscribe([this](engine::Unit) { Restart(); }));
}

void RestartPopup::Restart() {
    Object().GetScene().RequestReload(false);
    Object().SetActive(false);
}
