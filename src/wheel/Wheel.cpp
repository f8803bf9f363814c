/*
 * Turns the wheel to a commanded angle and fits its model to a given centre and radius.
 */
#include "wheel/Wheel.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"

void Wheel::Awake() {
    _rigidbody = Object().GetComponent<engine::RigidBody>();
}

void Wheel::MoveRotation(float angleDegrees, bool byPhysics) {
    _angle = angleDegrees;
    const glm::quat rotation = glm::angleAxis(glm::radians(angleDegrees), glm::vec3(0.0f, 0.0f, 1.0f));
    // Without a rigid body the transform is turned directly, even when physics is asked for.
    if (byPhysics && _rigidbody) {
        _rigidbody->MoveRotation(rotation);
    } else {
        GetTransform().SetLocalRotation(rotation);
    }
}

void Wheel::SetCenterAndRadius(glm::vec3 center, float radius) {
    GetTransform().SetPosition(center);
    // Twice OriginalRadius gives scale 2.
    GetTransform().SetLocalScale(glm::vec3(radius / OriginalRadius));
}
