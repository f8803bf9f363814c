#pragma once

#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "PhysicsSnapshot.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

// A snapshot built into a bare PhysicsWorld, the engine's wrapper over Bullet, whose wheel and arms
// are turned by hand: Bullet plus the wrapper, without the scene, components and systems above it.
class WrappedPhysics {
public:
    explicit WrappedPhysics(const PhysicsSnapshot& snapshot) : _snapshot(snapshot) {
        for (const PhysicsSnapshot::Body& body : snapshot.bodies) {
            const engine::BodyId id = _world.CreateBody(body.desc);
            _ids.push_back(id);
            if (body.desc.type == engine::BodyType::Dynamic) {
                _world.SetLinearVelocity(id, body.linearVelocity);
                _world.SetAngularVelocity(id, body.angularVelocity);
            }
        }
        for (const PhysicsSnapshot::Hinge& hinge : snapshot.hinges) {
            engine::HingeDesc desc = hinge.desc;
            desc.body = _ids[hinge.body];
            desc.connectedBody = _ids[hinge.connected];
            _world.CreateHinge(desc);
        }
    }

    // One fixed step with the wheel turned `degrees` about its Z axis from where it stood in the
    // snapshot: it carries its arms there, and Bullet steps once.
    void Step(float degrees) {
        if (_snapshot.wheel >= 0) {
            const engine::Pose& rest = _snapshot.wheelRest;
            const glm::quat turn = rest.rotation * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
            _world.MoveKinematic(_ids[_snapshot.wheel], {rest.position, turn});
            for (const PhysicsSnapshot::Arm& arm : _snapshot.arms)
                _world.MoveKinematic(_ids[arm.body],
                                     {rest.position + turn * arm.offset, turn * arm.rotation});
        }
        _world.Step(engine::Time::FixedDeltaTime);
    }

    std::size_t BodyCount() const { return _world.BodyCount(); }
    std::size_t HingeCount() const { return _world.HingeCount(); }
    // Where body `index` of the snapshot has its own origin, and how it is turned.
    engine::Pose PoseOf(std::size_t index) const { return _world.GetPose(_ids[index]); }

private:
    const PhysicsSnapshot& _snapshot;
    engine::PhysicsWorld _world;
    std::vector<engine::BodyId> _ids;
};
