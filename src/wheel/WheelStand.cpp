/*
 * Derives the wheel's centre and radius from two marker transforms and hands them to the wheel.
 */
#include "wheel/WheelStand.h"

#include <cmath>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Transform.h"

void WheelStand::Reflect(engine::FieldVisitor& visitor) {
    visitor.Reference("_wheel", _wheel);
    visitor.Reference("_centerPosition", _centerPosition, {.required = true});
    visitor.Reference("_groundPosition", _groundPosition, {.required = true});
    visitor.Field("_scale", _scale, {.min = 0});
    visitor.Field("_distanceFromGround", _distanceFromGround, {.unit = "units"});
}

glm::vec3 WheelStand::GroundPosition() const {
    // Falls back to the stand's own position while the marker is unset.
    return _groundPosition ? _groundPosition->Position() : GetTransform().Position();
}

void WheelStand::ApplyLayout() {
    if (!_wheel) return;
    GetTransform().SetLocalScale(glm::vec3(_scale));
    // Read after the scale, so the markers stand where the rescaled stand puts them.
    const glm::vec3 center = _centerPosition->Position();
    const glm::vec3 ground = _groundPosition->Position();
    // With the centre at height 12, the ground at 0 and a clearance of 3.4466 the radius is
    // 8.5534.
    const float radius = std::abs(center.y - ground.y) - _distanceFromGround;
    _wheel->SetCenterAndRadius(center, radius);
}
