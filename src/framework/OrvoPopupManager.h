#pragma once

#include "engine/core/Ref.h"
#include "framework/OrvoSingletonBehaviour.h"

class ClearPopup;
class GameOverPopup;

// Shows the two restart popups; wired to UI or game events in the scene.
class OrvoPopupManager : public OrvoSingletonBehaviour<OrvoPopupManager> {
public:
    void ShowClearPopup();
    void ShowGameOverPopup();

    void Reflect(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<ClearPopup> _clearPopup;
    engine::Ref<GameOverPopup> _gameOverPopup;
};
