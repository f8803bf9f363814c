/*
 * Runs a Bullet world and gives access by id to the bodies and hinges in it. Settings and queries
 * look up the body or hinge and pass the call on, while changes that reach further, such as new
 * colliders or a destroyed body, also update the hinges involved. Step records where bodies start,
 * adjusts the velocities of hinged bodies, runs Bullet once and then lands kinematic bodies on
 * their targets. Targets and velocity matches for a step must therefore be set before it.
 */
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Assert.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsHinge.h"

namespace engine {
namespace {
// Bullet preallocates 4096 contact manifolds and collision algorithms (about 4 MB); a park has a few
// dozen touching pairs at most, and the pools grow from the heap when they run out.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}
}  // namespace

PhysicsWorld::PhysicsWorld()
    : _collisionConfiguration(std::make_unique<btDefaultCollisionConfiguration>(SmallPools())),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_collisionConfiguration.get())),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _world(std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _collisionConfiguration.get())) {
    _world->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // True asks for the call before the tick's solving, not after it. Bullet keeps this address
    // and BeforeSolve reads it back, so the object must stay where it was built.
    _world->setInternalTickCallback(&PhysicsWorld::BeforeSolve, this, true);
}

PhysicsWorld::~PhysicsWorld() = default;

// Start poses are recorded first because BeforeSolve rewinds kinematic bodies to them. dt must be
// above zero, since a kinematic pivot's velocity is its path divided by dt.
void PhysicsWorld::Step(float dt) {
    _bodies.ForEach([](BodyId, PhysicsBody& body) { body.BeginStep(); });
    MatchPendingVelocities(dt);
    ApplySwingDamping(dt);
    // No substeps: a maximum of 0 makes Bullet take exactly one step of dt, and kinematic bodies land
    // on their targets instead of on interpolated poses.
    _world->stepSimulation(dt, 0);
    _bodies.ForEach([](BodyId, PhysicsBody& body) { body.FinishKinematicMove(); });
}

void PhysicsWorld::BeforeSolve(btDynamicsWorld* world, float) {
    // Runs inside the step, after Bullet has taken the kinematic targets and derived their velocities.
    const auto* self = static_cast<const PhysicsWorld*>(world->getWorldUserInfo());
    self->_bodies.ForEach([](BodyId, PhysicsBody& body) { body.RewindKinematic(); });
}

glm::vec3 PhysicsWorld::Gravity() const {
    return ToGlm(_world->getGravity());
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    _world->setGravity(ToBullet(gravity));
    // Bullet bodies carry their own gravity, so existing ones need the new value as well. A
    // kinematic body that turns dynamic later gets the world's gravity when SetType adds it back.
    _bodies.ForEach([&](BodyId, PhysicsBody& body) {
        if (!body.IsKinematic()) body.Rigid().setGravity(ToBullet(gravity));
    });
}

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    return _bodies.Insert(std::make_unique<PhysicsBody>(*_world, desc));
}

// Hinges that belong to the body go with it; hinges that only connect to it stay, holding nothing.
// An id that is not valid is ignored.
void PhysicsWorld::DestroyBody(BodyId body) {
    if (!IsValid(body)) return;
    // Collected first, so that no hinge is removed while the hinges are being walked.
    std::vector<HingeId> owned;
    _hinges.ForEach([&](HingeId id, PhysicsHinge& hinge) {
        if (hinge.Body() == body) {
            owned.push_back(id);
        } else if (hinge.ConnectedBody() == body) {
            hinge.Disconnect();
        }
    });
    // Hinges go before the body because their constraints refer to its Bullet body.
    for (HingeId id : owned) _hinges.Remove(id);
    _bodies.Remove(body);
}

bool PhysicsWorld::IsValid(BodyId body) const {
    return _bodies.Find(body) != nullptr;
}

const std::vector<ColliderDesc>& PhysicsWorld::Colliders(BodyId body) const {
    return Body(body).Colliders();
}

void PhysicsWorld::SetColliders(BodyId body, std::vector<ColliderDesc> colliders) {
    Body(body).SetColliders(std::move(colliders));
    // Must follow the collider change: the hinge frames are converted with the new centre of mass.
    RebuildHingesOf(body);
}

// Rebuilds the whole shape from a changed copy of the list, so several changes are cheaper through
// one SetColliders. With three colliders the index runs 0..2; 3 changes nothing.
void PhysicsWorld::SetCollider(BodyId body, std::size_t index, const ColliderDesc& collider) {
    std::vector<ColliderDesc> colliders = Colliders(body);
    FERRIS_ASSERT(index < colliders.size(), "the body has no collider at this index");
    if (index >= colliders.size()) return;
    colliders[index] = collider;
    SetColliders(body, std::move(colliders));
}

float PhysicsWorld::Mass(BodyId body) const {
    return Body(body).Mass();
}

// Hinges need no rebuild here, as the centre-of-mass frame comes from the colliders and not from
// the mass.
void PhysicsWorld::SetMass(BodyId body, float mass) {
    Body(body).SetMass(mass);
}

void PhysicsWorld::SetDamping(BodyId body, float linear, float angular) {
    Body(body).Rigid().setDamping(linear, angular);
}

bool PhysicsWorld::IsKinematic(BodyId body) const {
    return Body(body).IsKinematic();
}

void PhysicsWorld::SetKinematic(BodyId body, bool kinematic) {
    Body(body).SetType(kinematic ? BodyType::Kinematic : BodyType::Dynamic);
}

void PhysicsWorld::SetCollisionFilter(BodyId body, const CollisionFilter& filter) {
    Body(body).SetFilter(filter);
}

Pose PhysicsWorld::GetPose(BodyId body) const {
    return Body(body).GetPose();
}

// A dynamic body keeps its velocity through the jump, while a kinematic one is stopped.
void PhysicsWorld::SetPose(BodyId body, const Pose& pose) {
    Body(body).Teleport(pose);
}

// Only sets the target; the body travels there during the next Step, and the last call before it
// wins.
void PhysicsWorld::MoveKinematic(BodyId body, const Pose& pose) {
    PhysicsBody& moved = Body(body);
    FERRIS_ASSERT(moved.IsKinematic(), "only a kinematic body is moved by MoveKinematic");
    if (!moved.IsKinematic()) return;
    moved.MoveKinematic(pose);
}

// After SetPose both ends are the new pose until the next step, so the body is not drawn sliding
// across the jump.
Pose PhysicsWorld::InterpolatedPose(BodyId body, float alpha) const {
    const PhysicsBody& drawn = Body(body);
    return Pose::Interpolate(drawn.PreviousPose(), drawn.GetPose(), alpha);
}

glm::vec3 PhysicsWorld::WorldCenterOfMass(BodyId body) const {
    return ToGlm(Body(body).Rigid().getCenterOfMassPosition());
}

glm::vec3 PhysicsWorld::LinearVelocity(BodyId body) const {
    return ToGlm(Body(body).Rigid().getLinearVelocity());
}

glm::vec3 PhysicsWorld::AngularVelocity(BodyId body) const {
    return ToGlm(Body(body).Rigid().getAngularVelocity());
}

void PhysicsWorld::SetLinearVelocity(BodyId body, const glm::vec3& velocity) {
    PhysicsBody& moved = Body(body);
    // A kinematic body's velocity is derived by Bullet from its target, so setting one is ignored.
    if (!moved.IsKinematic()) moved.Rigid().setLinearVelocity(ToBullet(velocity));
}

void PhysicsWorld::SetAngularVelocity(BodyId body, const glm::vec3& velocity) {
    PhysicsBody& moved = Body(body);
    if (!moved.IsKinematic()) moved.Rigid().setAngularVelocity(ToBullet(velocity));
}

glm::vec3 PhysicsWorld::PointVelocity(BodyId body, const glm::vec3& worldPoint) const {
    const btRigidBody& rigid = Body(body).Rigid();
    // Despite its name, the Bullet call takes an offset from the centre of mass in world axes. A
    // spin of (0, 0, 2) with an offset of (3, 0, 0) adds (0, 6, 0) to the linear velocity.
    return ToGlm(rigid.getVelocityInLocalPoint(ToBullet(worldPoint) - rigid.getCenterOfMassPosition()));
}

// Mass and inertia play no part. A deltaV of (2, 0, 0) at 0.5 above the centre adds 2 along x and
// a spin of -1 about z, so the point itself gains 2.5.
void PhysicsWorld::AddVelocityChangeAtPoint(BodyId body, const glm::vec3& deltaV,
                                            const glm::vec3& worldPoint) {
    PhysicsBody& kicked = Body(body);
    if (kicked.IsKinematic()) return;
    btRigidBody& rigid = kicked.Rigid();
    const btVector3 lever = ToBullet(worldPoint) - rigid.getCenterOfMassPosition();
    rigid.setLinearVelocity(rigid.getLinearVelocity() + ToBullet(deltaV));
    rigid.setAngularVelocity(rigid.getAngularVelocity() + lever.cross(ToBullet(deltaV)));
}

PhysicsBody& PhysicsWorld::Body(BodyId body) const {
    return _bodies.Get(body);
}

HingeId PhysicsWorld::CreateHinge(const HingeDesc& desc) {
    Body(desc.body);
    // Checked before the insert, so a hinge from a body to itself is caught before it is made.
    if (!desc.connectedBody.IsNull()) CheckConnectable(desc.body, desc.connectedBody);
    const HingeId id = _hinges.Insert(std::make_unique<PhysicsHinge>(*_world, desc));
    // The constructor leaves the hinge unconnected even when the desc names a body, so joining is
    // a separate step.
    if (!desc.connectedBody.IsNull()) SetConnectedBody(id, desc.connectedBody, desc.connectedAnchor);
    return id;
}

void PhysicsWorld::DestroyHinge(HingeId hinge) {
    _hinges.Remove(hinge);
}

bool PhysicsWorld::IsValid(HingeId hinge) const {
    return _hinges.Find(hinge) != nullptr;
}

BodyId PhysicsWorld::ConnectedBody(HingeId hinge) const {
    return Hinge(hinge).ConnectedBody();
}

// Also serves to join again: the old constraint is replaced and the present stance becomes angle
// zero. To let go, use ClearConnectedBody.
void PhysicsWorld::SetConnectedBody(HingeId hinge, BodyId connected, const glm::vec3& connectedAnchor) {
    PhysicsHinge& joint = Hinge(hinge);
    CheckConnectable(joint.Body(), connected);
    joint.Connect(Body(joint.Body()), connected, Body(connected), connectedAnchor);
}

void PhysicsWorld::ClearConnectedBody(HingeId hinge) {
    Hinge(hinge).Disconnect();
}

float PhysicsWorld::HingeAngleDegrees(HingeId hinge) const {
    return Hinge(hinge).AngleDegrees();
}

void PhysicsWorld::SetSwingDamping(HingeId hinge, float swingDamping) {
    Hinge(hinge).SetSwingDamping(swingDamping);
}

// Only leaves a request, because the connected body's target for the step may not be set yet.
void PhysicsWorld::StartWithConnectedVelocity(HingeId hinge) {
    Hinge(hinge).SetVelocityMatchPending(true);
}

std::size_t PhysicsWorld::ConstraintCount() const {
    return static_cast<std::size_t>(_world->getNumConstraints());
}

void PhysicsWorld::CheckConnectable(BodyId body, BodyId connected) const {
    Body(connected);
    FERRIS_ASSERT(connected != body, "a hinge cannot connect a body to itself");
}

PhysicsHinge& PhysicsWorld::Hinge(HingeId hinge) const {
    return _hinges.Get(hinge);
}

void PhysicsWorld::RebuildHingesOf(BodyId body) {
    _hinges.ForEach([&](HingeId, PhysicsHinge& hinge) {
        // A constraint exists only between Connect and Disconnect, so past this check the
        // connected id is set.
        if (!hinge.HasConstraint()) return;
        if (hinge.Body() == body || hinge.ConnectedBody() == body) {
            hinge.Rebuild(Body(hinge.Body()), Body(hinge.ConnectedBody()));
        }
    });
}

void PhysicsWorld::MatchPendingVelocities(float dt) {
    _hinges.ForEach([&](HingeId, PhysicsHinge& hinge) {
        if (!hinge.IsVelocityMatchPending()) return;
        // Cleared before the checks, so a request is used up by the next step even if the hinge
        // holds nothing or its body is kinematic.
        hinge.SetVelocityMatchPending(false);
        PhysicsBody& body = Body(hinge.Body());
        if (!hinge.HasConstraint() || body.IsKinematic()) return;
        body.Rigid().setLinearVelocity(hinge.ConnectedPivotVelocity(Body(hinge.ConnectedBody()), dt));
        // Without spin every point of the body moves at the pivot's velocity, so the two anchors
        // start the step moving together.
        body.Rigid().setAngularVelocity(btVector3(0, 0, 0));
    });
}

// Runs per hinge, so a body that owns two connected hinges is damped about both axes in turn.
void PhysicsWorld::ApplySwingDamping(float dt) {
    _hinges.ForEach([&](HingeId, PhysicsHinge& hinge) {
        if (hinge.HasConstraint()) hinge.ApplySwingDamping(Body(hinge.Body()), dt);
    });
}

}  // namespace engine
