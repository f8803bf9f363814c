/*
 * Keeps a body hinged to another through a Bullet constraint derived from two stored frames. The
 * constructor fixes the frame on the hinged body, Connect works out the one on the connected body
 * from how the two stand, and Rebuild turns the pair into a constraint. While there is no
 * constraint, the angle reads 0 and swing damping does nothing.
 */
#include "engine/physics/PhysicsHinge.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

PhysicsHinge::PhysicsHinge(btDiscreteDynamicsWorld& world, const HingeDesc& desc)
    : _world(world), _desc(desc) {
    SetSwingDamping(desc.swingDamping);
    // Bullet's hinge turns about the Z axis of its frames, so +Z is rotated onto the axis. The
    // axis may have any length but zero.
    const glm::quat toAxis = glm::rotation(glm::vec3(0.0f, 0.0f, 1.0f), glm::normalize(desc.axis));
    _frameInBody = btTransform(ToBullet(toAxis), ToBullet(desc.anchor));
    // Connect joins it: only the world has both bodies at hand.
    _desc.connectedBody = BodyId{};
}

PhysicsHinge::~PhysicsHinge() {
    RemoveConstraint();
}

float PhysicsHinge::AngleDegrees() const {
    if (!_constraint) return 0.0f;
    return glm::degrees(static_cast<float>(_constraint->getHingeAngle()));
}

void PhysicsHinge::Connect(PhysicsBody& body, BodyId connectedId, PhysicsBody& connected,
                           const glm::vec3& connectedAnchor) {
    // Makes both frames coincide in the world at joining, which is angle zero. With the connected
    // body at 30 degrees about the axis and this one at 50, the relative turn is 20, and 30 + 20
    // lands on 50 again.
    const glm::quat relative = glm::inverse(connected.GetPose().rotation) * body.GetPose().rotation;
    _frameInConnected =
        btTransform(ToBullet(relative) * _frameInBody.getRotation(), ToBullet(connectedAnchor));
    _desc.connectedBody = connectedId;
    _desc.connectedAnchor = connectedAnchor;
    Rebuild(body, connected);
}

void PhysicsHinge::Disconnect() {
    RemoveConstraint();
    _desc.connectedBody = BodyId{};
    // Otherwise a match asked for earlier could fire on a connection made before the next step.
    _velocityMatchPending = false;
}

void PhysicsHinge::Rebuild(PhysicsBody& body, PhysicsBody& connected) {
    RemoveConstraint();
    // Bullet's frames are relative to each body's centre of mass.
    const btTransform frameA = body.PrincipalInverse() * _frameInBody;
    const btTransform frameB = connected.PrincipalInverse() * _frameInConnected;
    _constraint = std::make_unique<btHingeConstraint>(body.Rigid(), connected.Rigid(), frameA, frameB);
    if (_desc.limits) {
        _constraint->setLimit(glm::radians(_desc.limits->minDegrees), glm::radians(_desc.limits->maxDegrees));
    }
    // True turns off collisions between the two joined bodies.
    _world.addConstraint(_constraint.get(), true);
}

btVector3 PhysicsHinge::ConnectedPivotVelocity(const PhysicsBody& connected, float dt) const {
    const btVector3 pivotFromCenter = connected.PrincipalInverse() * _frameInConnected.getOrigin();
    const btRigidBody& rigid = connected.Rigid();
    const btVector3 pivotNow = rigid.getWorldTransform() * pivotFromCenter;
    if (!connected.IsKinematic())
        return rigid.getVelocityInLocalPoint(pivotNow - rigid.getCenterOfMassPosition());
    // A kinematic body's target for the step is already set, so the pivot's path over it is known;
    // its last velocity would miss a body that only starts moving now.
    return (connected.TargetTransform() * pivotFromCenter - pivotNow) / dt;
}

void PhysicsHinge::SetSwingDamping(float swingDamping) {
    // Above 1 the base of the power in ApplySwingDamping would be negative, and a fractional dt
    // would make it NaN.
    _desc.swingDamping = btClamped(swingDamping, 0.0f, 1.0f);
}

void PhysicsHinge::ApplySwingDamping(PhysicsBody& body, float dt) const {
    if (!_constraint || _desc.swingDamping <= 0.0f || body.IsKinematic()) return;
    btRigidBody& rigid = body.Rigid();
    const btTransform frame = rigid.getWorldTransform() * body.PrincipalInverse() * _frameInBody;
    const btVector3 pivot = frame.getOrigin();
    const btVector3 axis = frame.getBasis().getColumn(2);
    const btVector3 center = rigid.getCenterOfMassPosition();
    const btVector3 pivotVelocity = rigid.getVelocityInLocalPoint(pivot - center);
    // The power makes the loss independent of the step length: with damping 0.75, a step of 0.5 s
    // keeps 0.25^0.5 = 0.5 of the swing, and two such steps keep 0.25.
    const btScalar keep = btPow(btScalar(1) - _desc.swingDamping, dt);
    const btVector3 spin = rigid.getAngularVelocity();
    const btVector3 damped = spin - (1 - keep) * spin.dot(axis) * axis;
    rigid.setAngularVelocity(damped);
    // Changing the spin alone would change the pivot's velocity too, so the centre's velocity is
    // worked out again from the pivot's old one.
    rigid.setLinearVelocity(pivotVelocity + damped.cross(center - pivot));
}

void PhysicsHinge::RemoveConstraint() {
    if (!_constraint) return;
    // Bullet's world holds a plain pointer to the constraint, so it has to leave the world before
    // it is deleted.
    _world.removeConstraint(_constraint.get());
    _constraint.reset();
}

}  // namespace engine
