#pragma once

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BodyDesc.h"
#include "engine/physics/HingeDesc.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "wheel/FerrisWheelContainer.h"
#include "wheel/Wheel.h"

// Every body and hinge of a running scene as they stand and move at one moment, and which kinematic
// bodies turn with the active wheel: enough to rebuild the same world in a bare PhysicsWorld.
// Bodies of inactive objects are kept as the frozen kinematic bodies they are in the scene's world.
struct PhysicsSnapshot {
    struct Body {
        engine::BodyDesc desc;
        glm::vec3 linearVelocity{0.0f};
        glm::vec3 angularVelocity{0.0f};
    };
    struct Hinge {
        // Body ids belong to the world that issued them, so the ends are given as indices and have
        // to be filled into desc when the hinge is created.
        int body;  // indices into bodies
        int connected;
        engine::HingeDesc desc;  // without its body ids
    };
    // A kinematic body carried round by the wheel.
    struct Arm {
        int body;
        glm::vec3 offset;  // from the wheel's origin, in the wheel's frame
        glm::quat rotation;  // in the wheel's frame
    };

    std::vector<Body> bodies;
    std::vector<Hinge> hinges;
    // Stays -1 in a snapshot that was not made by Take, so check it before using it as an index.
    int wheel = -1;
    engine::Pose wheelRest;
    std::vector<Arm> arms;

    // `ids`, when given, gets the scene's body of each one in the snapshot, in its order.
    static PhysicsSnapshot Take(engine::Scene& scene, const engine::PhysicsWorld& from,
                                const FerrisWheelContainer& turning,
                                std::vector<engine::BodyId>* ids = nullptr) {
        PhysicsSnapshot snapshot;
        const auto* wheelBody = turning.Wheel()->Object().GetComponent<engine::RigidBody>();
        snapshot.wheelRest = from.GetPose(wheelBody->Id());
        const glm::quat toWheel = glm::inverse(snapshot.wheelRest.rotation);
        const auto carried = turning.Object().GetComponentsInChildren<engine::RigidBody>(true);
        std::map<std::uint32_t, int> indices;
        for (engine::RigidBody* body : AllOf<engine::RigidBody>(scene)) {
            if (!body->HasBody()) continue;
            const engine::BodyId id = body->Id();
            const int index = static_cast<int>(snapshot.bodies.size());
            indices[id.index] = index;
            if (ids) ids->push_back(id);
            snapshot.bodies.push_back(
                {Describe(from, *body), from.LinearVelocity(id), from.AngularVelocity(id)});
            const bool onTheWheel = std::find(carried.begin(), carried.end(), body) != carried.end();
            if (body == wheelBody) {
                snapshot.wheel = index;
            } else if (onTheWheel && from.IsKinematic(id)) {
                const engine::Pose pose = from.GetPose(id);
                snapshot.arms.push_back({index, toWheel * (pose.position - snapshot.wheelRest.position),
                                         toWheel * pose.rotation});
            }
        }
        for (engine::HingeJoint* hinge : AllOf<engine::HingeJoint>(scene)) {
            if (!hinge->IsConnected()) continue;
            const auto* body = hinge->Object().GetComponent<engine::RigidBody>();
            const engine::RigidBody* connected = hinge->ConnectedBody();
            const auto& settings = hinge->GetSettings();
            engine::HingeDesc desc{.anchor = body->ToBodyFrame(settings.anchor),
                                   .connectedAnchor = connected->ToBodyFrame(settings.connectedAnchor),
                                   .axis = glm::normalize(settings.axis),
                                   .swingDamping = settings.swingDamping};
            if (settings.useLimits) desc.limits = settings.limits;
            snapshot.hinges.push_back(
                {indices.at(body->Id().index), indices.at(connected->Id().index), desc});
        }
        return snapshot;
    }

private:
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
        // Type, pose, mass and colliders come from the world, which knows the body's present
        // state; only damping and collision filter are taken from the component's settings.
        desc.type = from.IsKinematic(body.Id()) ? engine::BodyType::Kinematic : engine::BodyType::Dynamic;
        desc.pose = from.GetPose(body.Id());
        desc.mass = from.Mass(body.Id());
        desc.linearDamping = settings.drag;
        desc.angularDamping = settings.angularDrag;
        desc.colliders = from.Colliders(body.Id());
        desc.filter = {settings.collisionGroup, settings.collisionMask};
        return desc;
    }
};
