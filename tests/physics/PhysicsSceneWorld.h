/*
 * Fixture base for physics tests that go through scene objects. It puts a physics system into the
 * test world's frame loop and offers short ways to build bodies, colliders and hinged balls. Tests
 * set up objects, run frames with Steps, and read transforms or component state afterwards.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

// The test world with a physics system in its frame loop. Frames of exactly one fixed step each
// keep the step count plain.
class PhysicsSceneWorld : public TestWorld {
protected:
    static constexpr float Step = engine::Time::FixedDeltaTime;

    // The base class is built first, so the loop exists by the time the system is added.
    PhysicsSceneWorld() { loop->AddSystem(physics); }

    void Steps(int count) { RunFrames(count, Step); }
    engine::PhysicsWorld& World() { return physics.World(); }

    engine::RigidBody& Body(engine::SceneObject& object, engine::RigidBody::Settings settings = {}) {
        return object.AddComponent<engine::RigidBody>(settings);
    }
    engine::RigidBody& Kinematic(engine::SceneObject& object) { return Body(object, {.isKinematic = true}); }
    engine::SphereCollider& Sphere(engine::SceneObject& object, glm::vec3 center, float radius) {
        auto& sphere = object.AddComponent<engine::SphereCollider>();
        sphere.SetCenter(center);
        sphere.SetRadius(radius);
        return sphere;
    }

    // A ball hanging 2 below its object's origin on a hinge about Z, joined to `pivot`.
    engine::SceneObject& Bob(engine::RigidBody& pivot, float swingDamping = 0.0f) {
        engine::SceneObject& bob = Make("bob");
        // The ball's origin is put on the pivot's before the joint connects them, so the hinge
        // starts without a gap.
        bob.GetTransform().SetPosition(pivot.GetTransform().Position());
        Body(bob, {.angularDrag = 0.0f});
        Sphere(bob, {0, -2, 0}, 0.5f);
        bob.AddComponent<engine::HingeJoint>(engine::HingeJoint::Settings{.swingDamping = swingDamping})
            .SetConnectedBody(&pivot);
        return bob;
    }

    static glm::quat ZRotation(float degrees) {
        return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
    }

    static float TiltDegrees(const engine::Transform& transform) {
        // Turning about the vertical leaves the up vector alone and does not count as tilt.
        const glm::vec3 up = transform.Rotation() * glm::vec3(0, 1, 0);
        // Rounding can leave up.y slightly above 1, where acos would return NaN.
        return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
    }

    engine::PhysicsSystem physics;
};
