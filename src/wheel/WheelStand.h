#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "wheel/Wheel.h"

// The stand that carries a wheel. At run time it only hands out its wheel; the layout is a design-time
// tool whose result is stored in the scene.
class WheelStand : public engine::Component {
public:
    ::Wheel* Wheel() const { return _wheel.Get(); }
    // Where the stand's feet meet the ground, world space.
    glm::vec3 GroundPosition() const;

    void Reflect(engine::FieldVisitor& visitor) override;

    // Scales the stand by `_scale`, then sizes and places the wheel between the two markers so its rim
    // clears the ground marker by `_distanceFromGround`. Does nothing without a wheel.
    void ApplyLayout();

private:
    engine::Ref<::Wheel> _wheel;
    engine::Ref<engine::Transform> _centerPosition;
    engine::Ref<engine::Transform> _groundPosition;
    float _scale = 1.0f;
    float _distanceFromGround = 3.4466f;  // world units
};
