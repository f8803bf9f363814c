#pragma once

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "wheel/FerrisWheelContainer.h"
#include "wheel/Wheel.h"

// Every body and hinge of a running scene copied into a bare PhysicsWorld, as they stand and move
// now, with one wheel and its arms turned by hand about the wheel's Z axis the way the game turns
// them: what Bullet alone costs for the scene's physics. Bodies of inactive objects are copied as the
// frozen kinematic bodies they are in the scene's world.
class BarePhysics {
public:
    BarePhysics(engine::Scene& scene, const engine::PhysicsWorld& from, const FerrisWheelContainer& turning)
        : _degreesPerSecond(turning.RotationSpeed()) {
        const auto* wheelBody = turning.Wheel()->Object().GetComponent<engine::RigidBody>();
        _wheelRest = from.GetPose(wheelBody->Id());
        const glm::quat toWheel = glm::inverse(_wheelRest.rotation);
        const auto turned = turning.Object().GetComponentsInChildren<engine::RigidBody>(true);
        std::map<std::uint32_t, engine::BodyId> copies;
        for (engine::RigidBody* body : AllOf<engine::RigidBody>(scene)) {
            if (!body->HasBody()) continue;
            const engine::BodyId copy = _world.CreateBody(Describe(from, *body));
            copies[body->Id().index] = copy;
            if (!from.IsKinematic(body->Id())) {
                _world.SetLinearVelocity(copy, from.LinearVelocity(body->Id()));
                _world.SetAngularVelocity(copy, from.AngularVelocity(body->Id()));
            }
            const bool onTheWheel = std::find(turned.begin(), turned.end(), body) != turned.end();
            if (body == wheelBody) {
                _wheel = copy;
            } else if (onTheWheel && from.IsKinematic(body->Id())) {
                const engine::Pose pose = from.GetPose(body->Id());
                _arms.push_back(
                    {copy, toWheel * (pose.position - _wheelRest.position), toWheel * pose.rotation});
            }
        }
        for (engine::HingeJoint* hinge : AllOf<engine::HingeJoint>(scene)) {
            if (!hinge->IsConnected()) continue;
            const auto* body = hinge->Object().GetComponent<engine::RigidBody>();
            const engine::RigidBody* connected = hinge->ConnectedBody();
            const auto& settings = hinge->GetSettings();
            _world.CreateHinge({.body = copies.at(body->Id().index),
                                .connectedBody = copies.at(connected->Id().index),
                                .anchor = body->ToBodyFrame(settings.anchor),
                                .connectedAnchor = connected->ToBodyFrame(settings.connectedAnchor),
                                .axis = glm::normalize(settings.axis),
                                .swingDamping = settings.swingDamping});
        }
    }

    // One fixed step: the wheel turns on and carries its arms, Bullet steps once.
    void Step() {
        _angle += _degreesPerSecond * engine::PhysicsWorld::FixedTimeStep;
        const glm::quat turn = _wheelRest.rotation * glm::angleAxis(glm::radians(_angle), glm::vec3(0, 0, 1));
        _world.MoveKinematic(_wheel, {_wheelRest.position, turn});
        for (const Arm& arm : _arms)
            _world.MoveKinematic(arm.body, {_wheelRest.position + turn * arm.offset, turn * arm.rotation});
        _world.Step(engine::PhysicsWorld::FixedTimeStep);
    }

    std::size_t BodyCount() const { return _world.BodyCount(); }
    std::size_t HingeCount() const { return _world.HingeCount(); }
    std::size_t TurnedCount() const { return _arms.size() + 1; }

private:
    struct Arm {
        engine::BodyId body;
        glm::vec3 offset;  // from the wheel's origin, in the wheel's frame
        glm::quat rotation;  // in the wheel's frame
    };

    template <class T>
    static std::vector<T*> AllOf(engine::Scene& scene) {
        std::vector<T*> found;
        for (engine::SceneObject* root : scene.RootObjects())
            for (T* component : root->GetComponentsInChildren<T>(true)) found.push_back(component);
        return found;
    }

    static engine::BodyDesc Describe(const engine::PhysicsWorld& from, const engine::RigidBody& body) {
        const auto& settings = body.GetSettings();
        engine::BodyDesc desc;
        desc.type = from.IsKinematic(body.Id()) ? engine::BodyType::Kinematic : engine::BodyType::Dynamic;
        desc.pose = from.GetPose(body.Id());
        desc.mass = from.Mass(body.Id());
        desc.linearDamping = settings.drag;
        desc.angularDamping = settings.angularDrag;
        desc.colliders = from.Colliders(body.Id());
        desc.filter = {settings.collisionGroup, settings.collisionMask};
        return desc;
    }

    engine::PhysicsWorld _world;
    engine::BodyId _wheel;
    engine::Pose _wheelRest;
    std::vector<Arm> _arms;
    float _degreesPerSecond;
    float _angle = 0.0f;  // degrees turned since the copy
};
