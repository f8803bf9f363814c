#pragma once

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

// A tiny Ferris wheel: a kinematic wheel turning about Z, a kinematic arm per slot on its rim that is
// moved along with it, and a gondola hinged about Z to each arm's origin. A gondola is a box just
// below its pivot and a heavier weight sphere further down. Shared by the tests and the benchmark.
class WheelRig {
public:
    // Wheel parts never touch each other: with many slots a gondola overlaps the next arm.
    static constexpr engine::CollisionFilter WheelParts{2, ~2};
    static constexpr float GondolaAngularDamping = 0.05f;
    static constexpr float GondolaSwingDamping = 0.8f;

    WheelRig(engine::PhysicsWorld& world, int slots, float radius = 8.0f) : _world(world), _radius(radius) {
        _wheel = world.CreateBody(
            KinematicDesc({{.shape = engine::ColliderShape::Box, .size = {2 * radius, 2 * radius, 0.5f}}}));
        for (int i = 0; i < slots; ++i) {
            _slotDegrees.push_back(-360.0f * static_cast<float>(i) / static_cast<float>(slots));
            const engine::BodyId arm = world.CreateBody(KinematicDesc({ArmCollider()}));
            world.SetPose(arm, ArmPose(i));
            _arms.push_back(arm);
            _gondolas.push_back(world.CreateBody(GondolaDesc(world.GetPose(arm).position)));
            _hinges.push_back(world.CreateHinge({.body = _gondolas.back(),
                                                 .connectedBody = arm,
                                                 .axis = {0, 0, 1},
                                                 .swingDamping = GondolaSwingDamping}));
            world.StartWithConnectedVelocity(_hinges.back());
        }
    }

    // One fixed step with the wheel turning at `degreesPerSecond`.
    void Step(float degreesPerSecond) {
        _angle += degreesPerSecond * engine::Time::FixedDeltaTime;
        _world.MoveKinematic(_wheel, {.position = {}, .rotation = ZRotation(_angle)});
        for (std::size_t i = 0; i < _arms.size(); ++i) _world.MoveKinematic(_arms[i], ArmPose(i));
        _world.Step(engine::Time::FixedDeltaTime);
    }

    // Angle between the gondola's up and world up, in degrees.
    float TiltDegrees(std::size_t slot) const {
        const glm::vec3 up = _world.GetPose(_gondolas[slot]).rotation * glm::vec3(0, 1, 0);
        return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
    }

    float MaxTiltDegrees() const {
        float tilt = 0.0f;
        for (std::size_t i = 0; i < _gondolas.size(); ++i) tilt = std::max(tilt, TiltDegrees(i));
        return tilt;
    }

    engine::BodyId Wheel() const { return _wheel; }
    const std::vector<engine::BodyId>& Arms() const { return _arms; }
    const std::vector<engine::BodyId>& Gondolas() const { return _gondolas; }
    const std::vector<engine::HingeId>& Hinges() const { return _hinges; }
    float Angle() const { return _angle; }

    static glm::quat ZRotation(float degrees) {
        return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
    }

    static engine::BodyDesc GondolaDesc(const glm::vec3& position) {
        engine::BodyDesc desc;
        desc.pose.position = position;
        desc.mass = 1.0f;
        desc.angularDamping = GondolaAngularDamping;
        desc.filter = WheelParts;
        desc.colliders = {
            {.shape = engine::ColliderShape::Box, .position = {0, -1, 0}, .size = {0.8f, 1.0f, 0.5f}},
            {.shape = engine::ColliderShape::Sphere, .position = {0, -2.5f, 0}, .radius = 0.5f},
        };
        return desc;
    }

private:
    static engine::BodyDesc KinematicDesc(std::vector<engine::ColliderDesc> colliders) {
        engine::BodyDesc desc;
        desc.type = engine::BodyType::Kinematic;
        desc.filter = WheelParts;
        desc.colliders = std::move(colliders);
        return desc;
    }

    static engine::ColliderDesc ArmCollider() {
        return {.shape = engine::ColliderShape::Box, .position = {0, -0.5f, 0}, .size = {0.2f, 1.0f, 0.2f}};
    }

    engine::Pose ArmPose(std::size_t slot) const {
        const glm::quat rotation = ZRotation(_angle + _slotDegrees[slot]);
        return {rotation * glm::vec3(0, _radius, 0), rotation};
    }

    engine::PhysicsWorld& _world;
    float _radius;
    float _angle = 0.0f;
    engine::BodyId _wheel;
    std::vector<float> _slotDegrees;
    std::vector<engine::BodyId> _arms;
    std::vector<engine::BodyId> _gondolas;
    std::vector<engine::HingeId> _hinges;
};
