#include "field/FieldCameraRig.h"

#include <algorithm>

#include "engine/assets/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "game/Game.h"

void FieldCameraRig::Reflect(engine::FieldVisitor& v) {
    v.Reference("_game", _game, {.required = true});
    v.Reference("_camera", _camera, {.required = true});
    v.ReferenceList("_framingsByLevel", _framingsByLevel, {.min = 1, .required = true});
    v.Field("_moveDuration", _moveDuration, {.min = 0, .unit = "s"});
    v.Enum("_moveEase", _moveEase, engine::EaseNames);
}

void FieldCameraRig::Update() {
    int index = std::clamp(_game->ActiveFieldIndex(), 0, static_cast<int>(_framingsByLevel.size()) - 1);
    if (index == _shownIndex) return;
    engine::Transform& camera = *_camera;
    const engine::Transform& framing = *_framingsByLevel[index];
    // The first framing is taken at once; later ones are a glide.
    if (_shownIndex < 0 || _moveDuration <= 0.0f) {
        camera.SetPosition(framing.Position());
        camera.SetRotation(framing.Rotation());
    } else {
        _move.Kill(false);
        _turn.Kill(false);
        engine::Transform* parent = camera.Parent();
        glm::vec3 target = parent ? parent->InverseTransformPoint(framing.Position()) : framing.Position();
        glm::quat turn = parent ? glm::inverse(parent->Rotation()) * framing.Rotation() : framing.Rotation();
        _move = engine::Tweens::LocalMove(camera, target, _moveDuration).SetEase(_moveEase);
        _turn = engine::Tweens::LocalRotate(camera, turn, _moveDuration).SetEase(_moveEase);
    }
    _shownIndex = index;
}
