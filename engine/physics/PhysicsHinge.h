#pragma once

#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>

#include <memory>

#include "engine/physics/HingeDesc.h"

class btDiscreteDynamicsWorld;

namespace engine {

class PhysicsBody;

// A hinge from a body to a connected body. It keeps its frames in the bodies' own frames and rebuilds
// its Bullet constraint from them whenever either centre of mass moves. Without a connected body it
// holds nothing and has no constraint in the world. The world must outlive it.
class PhysicsHinge {
public:
    PhysicsHinge(btDiscreteDynamicsWorld& world, const HingeDesc& desc);
    ~PhysicsHinge();
    PhysicsHinge(const PhysicsHinge&) = delete;
    PhysicsHinge& operator=(const PhysicsHinge&) = delete;

    BodyId Body() const { return _desc.body; }
    BodyId ConnectedBody() const { return _desc.connectedBody; }
    bool HasConstraint() const { return _constraint != nullptr; }
    // Degrees of the body about the axis relative to where it stood when connected; 0 without a constraint.
    float AngleDegrees() const;

    // Joins `body` to `connected` as they stand now: that relative orientation is the hinge's zero angle.
    void Connect(PhysicsBody& body, BodyId connectedId, PhysicsBody& connected,
                 const glm::vec3& connectedAnchor);
    void Disconnect();
    // Rebuilds the constraint from the kept frames, after a centre of mass of either body moved.
    void Rebuild(PhysicsBody& body, PhysicsBody& connected);

    // Velocity of the pivot on the connected body during the next step of `dt` seconds.
    btVector3 ConnectedPivotVelocity(const PhysicsBody& connected, float dt) const;

    void SetSwingDamping(float swingDamping);
    // Before a step: takes the swing damping out of the body's spin about the axis, keeping the
    // pivot's velocity, so the hinge has nothing to hand back.
    void ApplySwingDamping(PhysicsBody& body, float dt) const;
    bool IsVelocityMatchPending() const { return _velocityMatchPending; }
    void SetVelocityMatchPending(bool pending) { _velocityMatchPending = pending; }

private:
    void RemoveConstraint();

    btDiscreteDynamicsWorld& _world;
    HingeDesc _desc;
    btTransform _frameInBody;  // in the body's own frame; its Z axis is the hinge axis
    btTransform _frameInConnected;  // in the connected body's own frame
    std::unique_ptr<btHingeConstraint> _constraint;
    bool _velocityMatchPending = false;
};

}  // namespace engine
