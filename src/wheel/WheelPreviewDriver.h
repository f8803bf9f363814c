#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "wheel/FerrisWheelContainer.h"

// Stands in for the game controller in a scene that shows one wheel: hangs a few gondolas on start and
// turns the wheel at its rotation speed every physics step. Not used by the game itself.
class WheelPreviewDriver : public engine::Component {
public:
    void Reflect(engine::FieldVisitor& visitor) override;
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Ref<FerrisWheelContainer> _container;
    int _gondolaCount = 1;
    double _angle = 0.0;  // degrees, kept in [0, 360) so the turn stays even however long it runs
};
