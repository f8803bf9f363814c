#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"

// The turning body of a Ferris wheel. Arms are made as children of its transform, so they turn with it.
class Wheel : public engine::Component {
public:
    // Radius of the wheel model at local scale 1, world units.
    static constexpr float OriginalRadius = 8.975509643554688f;

    void Awake() override;

    // The last commanded angle in degrees about Z, unwrapped: it grows without bound as the wheel turns.
    float Angle() const { return _angle; }
    // By physics the wheel's kinematic body turns there through the next step and carries the gondolas
    // hinged to its arms; otherwise the local rotation is set at once. The two agree only while the
    // wheel's parent is not turned.
    void MoveRotation(float angleDegrees, bool byPhysics);
    // Design time: puts the wheel's centre at `center` and scales the model to `radius`, world units.
    void SetCenterAndRadius(glm::vec3 center, float radius);

private:
    engine::Ref<engine::RigidBody> _rigidbody;
    float _angle = 0.0f;
};
