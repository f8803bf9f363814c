#pragma once

#include "engine/core/Ref.h"
#include "framework/RestartPopup.h"

// Shown when a stage is cleared; its "next" button starts the game again from the scene.
class ClearPopup : public RestartPopup {
public:
    void Reflect(engine::FieldVisitor& visitor) override;

protected:
    engine::Button* RestartButton() const override { return _nextBtn.Get(); }

private:
    engine::Ref<engine::Button> _nextBtn;
};
