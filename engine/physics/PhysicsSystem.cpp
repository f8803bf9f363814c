#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {
// The number of ancestors, or -1 when the object or one above it is inactive: one walk up for both.
int DepthIfActive(const Transform& transform) {
    int depth = -1;
    for (const Transform* t = &transform; t; t = t->Parent()) {
        if (!t->Object().IsActiveSelf()) return -1;
        ++depth;
    }
    return depth;
}
}  // namespace

PhysicsSystem::PhysicsSystem() = default;

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::Of(const engine::World& world) {
    return world.FindSystem<PhysicsSystem>();
}

void PhysicsSystem::Register(RigidBody& body) {
    _bodies.push_back(&body);
}

void PhysicsSystem::Unregister(RigidBody& body) {
    std::erase(_bodies, &body);
}

const std::vector<RigidBody*>& PhysicsSystem::TakingPart() {
    _byDepth.clear();
    for (RigidBody* body : _bodies) {
        if (body->_frozen || !body->Enabled() || body->Object().IsDestroyRequested()) continue;
        if (const int depth = DepthIfActive(body->GetTransform()); depth >= 0)
            _byDepth.emplace_back(depth, body);
    }
    // Mostly the same bodies at the same depths as last time, and then the same order.
    if (_byDepth == _lastByDepth) return _ordered;
    _lastByDepth = _byDepth;
    // A parent's placement must be settled before its children's world poses are read.
    std::stable_sort(_byDepth.begin(), _byDepth.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    _ordered.clear();
    for (const auto& entry : _byDepth) _ordered.push_back(entry.second);
    return _ordered;
}

void PhysicsSystem::FixedStep(float dt) {
    const std::vector<RigidBody*>& bodies = TakingPart();
    // Each phase runs over all bodies before the next: moves are noted before any restore changes a
    // parent, and kinematic targets are read once every parent stands where it will be.
    for (RigidBody* body : bodies) body->NoteObjectMove();
    for (RigidBody* body : bodies) body->RestoreTruePose();
    for (RigidBody* body : bodies) body->PlaceIfNew();
    for (RigidBody* body : bodies) body->ApplyCommandedRotation();
    for (RigidBody* body : bodies) body->PrepareStep();
    _world.Step(dt);
    for (RigidBody* body : bodies) body->FinishStep();
}

void PhysicsSystem::Render(float alpha) {
    for (RigidBody* body : TakingPart()) body->ShowInterpolated(alpha);
}

}  // namespace engine
