#pragma once

#include "engine/core/Ref.h"
#include "framework/RestartPopup.h"

// Shown when the game is lost; its "retry" button starts the game again from the scene.
class GameOverPopup : public RestartPopup {
public:
    void Reflect(engine::FieldVisitor& visitor) override;

protected:
    engine::Button* RestartButton() const override { return _retryBtn.Get(); }

private:
    engine::Ref<engine::Button> _retryBtn;
};
