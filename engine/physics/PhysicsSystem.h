#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class RigidBody;
class World;

// Owns the physics world and runs it in the frame loop: once per fixed step, after the components'
// FixedUpdate and after the systems added before it (fixed-step tweens), it syncs the RigidBody
// components with their objects, steps Bullet once and writes dynamic bodies back. In the render
// phase it shows interpolating bodies between their last two steps.
//
// Per step, parents before children: a body whose object was moved since the glue last placed it
// takes that pose (dynamic bodies are teleported, kinematic ones move there through the step);
// interpolated poses are replaced by the true ones; kinematic bodies made since the last step are put
// where their objects stand; commanded rotations are applied; kinematic bodies are moved to their
// objects' world poses; colliders that changed are rebuilt.
class PhysicsSystem final : public FrameSystem, public Object {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The system in the world's frame loop, or null: where its RigidBody components make their bodies.
    static PhysicsSystem* Of(const engine::World& world);

    PhysicsWorld& World() { return _world; }
    const PhysicsWorld& World() const { return _world; }

    void FixedStep(float dt) override;
    void Render(float alpha) override;

    // RigidBody components join when their body is made and leave when it goes.
    void Register(RigidBody& body);
    void Unregister(RigidBody& body);
    std::size_t RegisteredCount() const { return _bodies.size(); }

private:
    // The registered bodies taking part now, parents before children.
    const std::vector<RigidBody*>& TakingPart();

    PhysicsWorld _world;
    std::vector<RigidBody*> _bodies;  // registration order; each leaves before it is deleted
    std::vector<std::pair<int, RigidBody*>> _byDepth;  // scratch of TakingPart
    std::vector<std::pair<int, RigidBody*>> _lastByDepth;  // what _ordered was sorted from
    std::vector<RigidBody*> _ordered;  // scratch of TakingPart
};

}  // namespace engine
