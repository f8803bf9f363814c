#pragma once

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

// A world with helpers to build small bodies and run fixed steps.
class PhysicsTestWorld {
public:
    engine::PhysicsWorld world;

    void Steps(int count) {
        for (int i = 0; i < count; ++i) world.Step(engine::Time::FixedDeltaTime);
    }

    static engine::ColliderDesc Sphere(const glm::vec3& position, float radius) {
        return {.shape = engine::ColliderShape::Sphere, .position = position, .radius = radius};
    }

    static engine::ColliderDesc Box(const glm::vec3& position, const glm::vec3& size) {
        return {.shape = engine::ColliderShape::Box, .position = position, .size = size};
    }

    engine::BodyId Dynamic(std::vector<engine::ColliderDesc> colliders, const glm::vec3& position = {}) {
        engine::BodyDesc desc;
        desc.pose.position = position;
        desc.colliders = std::move(colliders);
        return world.CreateBody(desc);
    }

    engine::BodyId Kinematic(const glm::vec3& position = {}) {
        engine::BodyDesc desc;
        desc.type = engine::BodyType::Kinematic;
        desc.pose.position = position;
        desc.colliders = {Box({}, glm::vec3(0.2f))};
        return world.CreateBody(desc);
    }

    struct Pendulum {
        engine::BodyId bob;
        engine::HingeId hinge;
    };

    // A bob hinged about Z at its origin, which is put on the pivot body's origin.
    Pendulum Hang(engine::BodyId pivot, std::vector<engine::ColliderDesc> colliders,
                  float swingDamping = 0.0f) {
        engine::BodyDesc desc;
        desc.pose.position = world.GetPose(pivot).position;
        desc.angularDamping = 0.0f;
        desc.colliders = std::move(colliders);
        const engine::BodyId bob = world.CreateBody(desc);
        return {bob, world.CreateHinge({.body = bob, .connectedBody = pivot, .swingDamping = swingDamping})};
    }

    // Signed turn of the body about Z, in degrees.
    float ZAngleDegrees(engine::BodyId body) const {
        const glm::quat q = world.GetPose(body).rotation;
        return glm::degrees(2.0f * std::atan2(q.z, q.w));
    }

    static glm::quat ZRotation(float degrees) {
        return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
    }

    // Angle between the body's up and world up, in degrees.
    float TiltDegrees(engine::BodyId body) const {
        const glm::vec3 up = world.GetPose(body).rotation * glm::vec3(0, 1, 0);
        return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
    }
};
