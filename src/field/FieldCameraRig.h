#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

class Game;

// Keeps the camera framing the active field: one framing transform per field, the camera glides
// to the new one when the game expands.
class FieldCameraRig : public engine::Component {
public:
    void Update() override;
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<Game> _game;
    engine::Ref<engine::Transform> _camera;
    std::vector<engine::Ref<engine::Transform>> _framingsByLevel;
    float _moveDuration = 1.2f;  // seconds
    engine::Ease _moveEase = engine::Ease::InOutCubic;
    int _shownIndex = -1;
    engine::TweenHandle _move;
    engine::TweenHandle _turn;
};
