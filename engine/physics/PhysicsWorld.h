#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/SlotMap.h"
#include "engine/physics/BodyDesc.h"
#include "engine/physics/HingeDesc.h"
#include "engine/physics/PhysicsIds.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btDynamicsWorld;

namespace engine {

class PhysicsBody;
class PhysicsHinge;

// The rigid-body world over Bullet. Bodies and hinges are owned here and reached by checked handles;
// every call but IsValid and Destroy… requires a live handle (asserted).
// Poses are of a body's own origin, which its centre of mass follows from its colliders.
// Velocities are world-space: linear in m/s at the centre of mass, angular in rad/s.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Exactly one Bullet step of `dt` seconds: kinematic bodies reach their MoveKinematic poses.
    void Step(float dt);
    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);

    BodyId CreateBody(const BodyDesc& desc);
    // Also destroys the hinges of the body and disconnects the hinges connected to it. Stale ids are ignored.
    void DestroyBody(BodyId body);
    bool IsValid(BodyId body) const;
    std::size_t BodyCount() const { return _bodies.Size(); }

    const std::vector<ColliderDesc>& Colliders(BodyId body) const;
    // The origin stays where it is; centre of mass and inertia follow the new colliders.
    void SetColliders(BodyId body, std::vector<ColliderDesc> colliders);
    void SetCollider(BodyId body, std::size_t index, const ColliderDesc& collider);
    float Mass(BodyId body) const;
    void SetMass(BodyId body, float mass);
    void SetDamping(BodyId body, float linear, float angular);
    bool IsKinematic(BodyId body) const;
    void SetKinematic(BodyId body, bool kinematic);
    void SetCollisionFilter(BodyId body, const CollisionFilter& filter);

    Pose GetPose(BodyId body) const;
    // At once, with no motion in between; velocities of a dynamic body are kept.
    void SetPose(BodyId body, const Pose& pose);
    // Kinematic only: the body moves so that it stands at `pose` at the end of the next step, carrying
    // what is hinged to it. The pose read before that step is still the old one.
    void MoveKinematic(BodyId body, const Pose& pose);
    // Between the pose before the last step (alpha 0) and after it (alpha 1), for drawing.
    Pose InterpolatedPose(BodyId body, float alpha) const;
    glm::vec3 WorldCenterOfMass(BodyId body) const;

    glm::vec3 LinearVelocity(BodyId body) const;
    glm::vec3 AngularVelocity(BodyId body) const;
    // Dynamic bodies only; a kinematic body's velocity comes from its moves and these leave it alone.
    void SetLinearVelocity(BodyId body, const glm::vec3& velocity);
    void SetAngularVelocity(BodyId body, const glm::vec3& velocity);
    // Velocity of the body's material point now at `worldPoint`.
    glm::vec3 PointVelocity(BodyId body, const glm::vec3& worldPoint) const;
    // An instant change that ignores mass and inertia: `deltaV` is added to the linear velocity and
    // (worldPoint - centre of mass) x deltaV to the angular one. Dynamic bodies only.
    void AddVelocityChangeAtPoint(BodyId body, const glm::vec3& deltaV, const glm::vec3& worldPoint);

    HingeId CreateHinge(const HingeDesc& desc);
    void DestroyHinge(HingeId hinge);
    bool IsValid(HingeId hinge) const;
    std::size_t HingeCount() const { return _hinges.Size(); }
    BodyId ConnectedBody(HingeId hinge) const;
    // Joins at the current relative orientation of the two bodies, which becomes the zero angle.
    void SetConnectedBody(HingeId hinge, BodyId connected, const glm::vec3& connectedAnchor);
    void ClearConnectedBody(HingeId hinge);
    float HingeAngleDegrees(HingeId hinge) const;
    void SetSwingDamping(HingeId hinge, float swingDamping);
    // At the start of the next step the hinged body takes the velocity that its pivot on the connected
    // body has during that step, and no spin, so a body hung at rest on a moving body is not yanked.
    void StartWithConnectedVelocity(HingeId hinge);
    // Bullet constraints in the world: one per connected hinge.
    std::size_t ConstraintCount() const;

private:
    PhysicsBody& Body(BodyId body) const;
    PhysicsHinge& Hinge(HingeId hinge) const;
    void CheckConnectable(BodyId body, BodyId connected) const;
    void RebuildHingesOf(BodyId body);
    void MatchPendingVelocities(float dt);
    void ApplySwingDamping(float dt);
    static void BeforeSolve(btDynamicsWorld* world, float dt);

    // Declared first, destroyed last: bodies and hinges remove themselves from the world.
    std::unique_ptr<btDefaultCollisionConfiguration> _collisionConfiguration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    // Hinges hold references to bodies' Bullet objects: declared after the bodies, destroyed before them.
    SlotMap<PhysicsBody, BodyTag> _bodies;
    SlotMap<PhysicsHinge, HingeTag> _hinges;
};

}  // namespace engine
