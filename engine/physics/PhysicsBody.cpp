#include "engine/physics/PhysicsBody.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "engine/core/Assert.h"
#include "engine/physics/BulletConvert.h"

namespace engine {
namespace {
void CheckMass(float mass) {
    FERRIS_ASSERT(mass > 0.0f, "a body's mass must be above zero");
}
}  // namespace

PhysicsBody::PhysicsBody(btDiscreteDynamicsWorld& world, const BodyDesc& desc)
    : _world(world),
      _type(desc.type),
      _mass(desc.mass),
      _filter(desc.filter),
      _colliders(desc.colliders),
      _shape(std::make_unique<BodyShape>(_colliders)),
      _motionState(ToBullet(desc.pose) * _shape->Principal()),
      _previousPose(desc.pose) {
    CheckMass(_mass);
    btRigidBody::btRigidBodyConstructionInfo info(_mass, &_motionState, _shape->Compound(),
                                                  _shape->Inertia(_mass));
    _rigid = std::make_unique<btRigidBody>(info);
    _rigid->setDamping(desc.linearDamping, desc.angularDamping);
    // Bodies hinged to a moving kinematic body must never fall asleep on it, and a kinematic body
    // only gets its velocity while awake. The game has few bodies, so nothing sleeps.
    _rigid->setActivationState(DISABLE_DEACTIVATION);
    ApplyMassAndType();
    AddToWorld();
}

PhysicsBody::~PhysicsBody() {
    RemoveFromWorld();
}

Pose PhysicsBody::GetPose() const {
    return ToPose(_rigid->getWorldTransform() * PrincipalInverse());
}

Pose PhysicsBody::PreviousPose() const {
    return _previousIsStepStart ? ToPose(_stepStart * _stepStartToOrigin) : _previousPose;
}

void PhysicsBody::BeginStep() {
    _stepStart = _rigid->getWorldTransform();
    _stepStartToOrigin = PrincipalInverse();
    _previousIsStepStart = true;
}

void PhysicsBody::RewindKinematic() {
    if (IsKinematic()) _rigid->setWorldTransform(_stepStart);
}

void PhysicsBody::FinishKinematicMove() {
    if (!IsKinematic()) return;
    const btTransform target = TargetTransform();
    _rigid->setWorldTransform(target);
    _rigid->setInterpolationWorldTransform(target);
}

void PhysicsBody::Teleport(const Pose& pose) {
    const btTransform com = ToBullet(pose) * Principal();
    _rigid->setWorldTransform(com);
    // Bullet derives a kinematic body's velocity from the interpolation transform to the motion
    // state's; both at the new pose means it stands still there.
    _rigid->setInterpolationWorldTransform(com);
    _motionState.setWorldTransform(com);
    if (IsKinematic()) {
        _rigid->setLinearVelocity(btVector3(0, 0, 0));
        _rigid->setAngularVelocity(btVector3(0, 0, 0));
    }
    _previousPose = pose;
    _previousIsStepStart = false;
}

void PhysicsBody::MoveKinematic(const Pose& pose) {
    _motionState.setWorldTransform(ToBullet(pose) * Principal());
}

btTransform PhysicsBody::TargetTransform() const {
    if (!IsKinematic()) return _rigid->getWorldTransform();
    btTransform target;
    _motionState.getWorldTransform(target);
    return target;
}

void PhysicsBody::SetColliders(std::vector<ColliderDesc> colliders) {
    // The origin stays put; the centre of mass moves with the colliders.
    const btTransform toOrigin = PrincipalInverse();
    const btTransform origin = _rigid->getWorldTransform() * toOrigin;
    const btTransform interpolationOrigin = _rigid->getInterpolationWorldTransform() * toOrigin;
    const btTransform targetOrigin = TargetTransform() * toOrigin;
    const btVector3 oldCenter = _rigid->getCenterOfMassPosition();

    RemoveFromWorld();
    auto shape = std::make_unique<BodyShape>(colliders);
    _rigid->setCollisionShape(shape->Compound());
    _shape = std::move(shape);
    _colliders = std::move(colliders);
    _rigid->setWorldTransform(origin * Principal());
    _rigid->setInterpolationWorldTransform(interpolationOrigin * Principal());
    _motionState.setWorldTransform(targetOrigin * Principal());
    if (!IsKinematic()) {
        // Same motion of the material, described at the new centre.
        const btVector3 shift = _rigid->getCenterOfMassPosition() - oldCenter;
        _rigid->setLinearVelocity(_rigid->getLinearVelocity() + _rigid->getAngularVelocity().cross(shift));
    }
    ApplyMassAndType();
    AddToWorld();
}

void PhysicsBody::SetMass(float mass) {
    CheckMass(mass);
    _mass = mass;
    ApplyMassAndType();
}

void PhysicsBody::SetType(BodyType type) {
    if (type == _type) return;
    RemoveFromWorld();
    _type = type;
    // A kinematic body stays where it is until moved.
    _motionState.setWorldTransform(_rigid->getWorldTransform());
    _rigid->setInterpolationWorldTransform(_rigid->getWorldTransform());
    ApplyMassAndType();
    AddToWorld();
}

void PhysicsBody::SetFilter(const CollisionFilter& filter) {
    RemoveFromWorld();
    _filter = filter;
    AddToWorld();
}

void PhysicsBody::ApplyMassAndType() {
    int flags = _rigid->getCollisionFlags();
    if (IsKinematic()) {
        _rigid->setMassProps(0.0f, btVector3(0, 0, 0));
        // setMassProps(0) marks the body static, which would take it out of the moving bodies.
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        _rigid->setMassProps(_mass, _shape->Inertia(_mass));
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    _rigid->setCollisionFlags(flags);
    _rigid->updateInertiaTensor();
}

void PhysicsBody::RemoveFromWorld() {
    _world.removeRigidBody(_rigid.get());
}

void PhysicsBody::AddToWorld() {
    _world.addRigidBody(_rigid.get(), _filter.group, _filter.mask);
}

}  // namespace engine
