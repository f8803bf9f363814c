#include "engine/physics/RigidBody.h"

#include <cstring>
#include <glm/common.hpp>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {
namespace {
// Poses are compared against what the glue itself last put into the transform; the tolerance absorbs
// the rounding of going through the parent's space and back, far below any move that matters.
constexpr float PositionTolerance = 1e-5f;
constexpr float RotationTolerance = 1e-6f;

bool Near(glm::vec3 a, glm::vec3 b, float tolerance) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(tolerance)));
}

// q and -q are the same rotation, so either the difference or the sum may vanish: (0,0,0,1) and
// (0,0,0,-1) differ by 2 in w but sum to 0, and count as the same.
bool SamePose(const Pose& a, const Pose& b) {
    if (!Near(a.position, b.position, PositionTolerance)) return false;
    const glm::vec4 qa(a.rotation.x, a.rotation.y, a.rotation.z, a.rotation.w);
    const glm::vec4 qb(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w);
    const float tolerance = RotationTolerance;
    return glm::all(glm::lessThanEqual(glm::abs(qa - qb), glm::vec4(tolerance))) ||
           glm::all(glm::lessThanEqual(glm::abs(qa + qb), glm::vec4(tolerance)));
}

bool SameCollider(const ColliderDesc& a, const ColliderDesc& b) {
    return a.shape == b.shape && Near(a.position, b.position, PositionTolerance) &&
           SamePose({{}, a.rotation}, {{}, b.rotation}) && Near(a.scale, b.scale, PositionTolerance) &&
           a.radius == b.radius && a.size == b.size;
}

bool SameColliders(const std::vector<ColliderDesc>& a, const std::vector<ColliderDesc>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameCollider(a[i], b[i])) return false;
    return true;
}
}  // namespace

RigidBody::~RigidBody() {
    Release();
}

void RigidBody::Reflect(FieldVisitor& visitor) {
    const Settings before = _settings;
    visitor.Field("mass", _settings.mass, {.unit = "kg"});
    // Written as a negation so that NaN is reported too.
    if (!(_settings.mass > 0.0f)) visitor.Invalid("mass", "must be > 0");
    visitor.Field("drag", _settings.drag, {.min = 0, .max = 1, .unit = "1/s"});
    visitor.Field("angularDrag", _settings.angularDrag, {.min = 0, .max = 1, .unit = "1/s"});
    visitor.Field("isKinematic", _settings.isKinematic);
    visitor.Field("interpolate", _settings.interpolate);
    visitor.Field("collisionGroup", _settings.collisionGroup);
    visitor.Field("collisionMask", _settings.collisionMask);
    ApplySettings(before);
}

// Pushes only what differs from `before`. Without a body nothing is lost, since EnsureBody builds
// from _settings; `interpolate` is not pushed because ShowInterpolated reads it directly.
void RigidBody::ApplySettings(const Settings& before) {
    if (!HasBody()) return;
    PhysicsWorld& world = *World();
    if (_settings.mass != before.mass) world.SetMass(_id, _settings.mass);
    if (_settings.drag != before.drag || _settings.angularDrag != before.angularDrag)
        world.SetDamping(_id, _settings.drag, _settings.angularDrag);
    if (_settings.isKinematic != before.isKinematic) ApplyType();
    if (_settings.collisionGroup != before.collisionGroup || _settings.collisionMask != before.collisionMask)
        world.SetCollisionFilter(_id, {_settings.collisionGroup, _settings.collisionMask});
}

void RigidBody::Awake() {
    EnsureBody();
}

void RigidBody::OnEnable() {
    if (!_frozen || !HasBody()) return;
    _frozen = false;
    // _frozen must be cleared first, as ApplyType reads it, and a dynamic body must be dynamic
    // again before its velocities are zeroed, because the world ignores them on a kinematic one.
    ApplyType();
    PhysicsWorld& world = *World();
    _placedPose = ObjectPose();
    world.SetPose(_id, _placedPose);
    world.SetLinearVelocity(_id, glm::vec3(0.0f));
    world.SetAngularVelocity(_id, glm::vec3(0.0f));
    _showingInterpolation = false;
}

void RigidBody::OnDisable() {
    if (!HasBody() || _frozen) return;
    _frozen = true;
    ApplyType();
}

void RigidBody::OnDestroy() {
    Release();
}

bool RigidBody::EnsureBody() {
    if (HasBody()) return true;
    PhysicsSystem* system = PhysicsSystem::Of(GetWorld());
    if (!system) return false;
    _system = system;
    BodyDesc desc;
    desc.type = _settings.isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
    desc.pose = ObjectPose();
    desc.mass = _settings.mass;
    desc.linearDamping = _settings.drag;
    desc.angularDamping = _settings.angularDrag;
    desc.filter = {_settings.collisionGroup, _settings.collisionMask};
    _colliders.clear();
    CollectColliders(GetTransform(), true);
    _collidersDirty = false;
    DescribeColliders(desc.colliders);
    _appliedColliders = desc.colliders;
    _id = system->World().CreateBody(desc);
    _placedPose = desc.pose;
    _stepped = false;
    system->Register(*this);
    // The colliders below this object were the shape of the body above it until now.
    if (const Transform* parent = GetTransform().Parent())
        if (RigidBody* above = parent->Object().GetComponentInParent<RigidBody>())
            above->MarkCollidersDirty();
    // A body asked for before its object is active must not fall until the object wakes.
    if (!IsActiveAndEnabled()) OnDisable();
    return true;
}

bool RigidBody::HasBody() const {
    PhysicsSystem* system = _system.Get();
    return system && system->World().IsValid(_id);
}

PhysicsWorld* RigidBody::World() const {
    return HasBody() ? &_system->World() : nullptr;
}

void RigidBody::SetMass(float kilograms) {
    const Settings before = _settings;
    _settings.mass = kilograms;
    ApplySettings(before);
}

void RigidBody::SetDamping(float drag, float angularDrag) {
    const Settings before = _settings;
    _settings.drag = drag;
    _settings.angularDrag = angularDrag;
    ApplySettings(before);
}

void RigidBody::SetKinematic(bool kinematic) {
    const Settings before = _settings;
    _settings.isKinematic = kinematic;
    ApplySettings(before);
}

// Freezing overrides the setting, so a change of isKinematic while frozen takes effect in
// OnEnable. Callers must have checked HasBody.
void RigidBody::ApplyType() {
    World()->SetKinematic(_id, _settings.isKinematic || _frozen);
}

// A kinematic turn is only stored here, and a second call before the step replaces the first.
// Otherwise the transform turns now and the body, if there is one, is synced to it.
void RigidBody::MoveRotation(glm::quat worldRotation) {
    if (HasBody() && _settings.isKinematic) {
        _commandedRotation = worldRotation;
        return;
    }
    GetTransform().SetRotation(worldRotation);
    SyncPoseFromObject();
}

glm::vec3 RigidBody::WorldCenterOfMass() const {
    return HasBody() ? World()->WorldCenterOfMass(_id) : GetTransform().Position();
}

glm::vec3 RigidBody::Velocity() const {
    return HasBody() ? World()->LinearVelocity(_id) : glm::vec3(0.0f);
}

glm::vec3 RigidBody::AngularVelocity() const {
    return HasBody() ? World()->AngularVelocity(_id) : glm::vec3(0.0f);
}

void RigidBody::SetVelocity(glm::vec3 velocity) {
    if (HasBody()) World()->SetLinearVelocity(_id, velocity);
}

void RigidBody::SetAngularVelocity(glm::vec3 velocity) {
    if (HasBody()) World()->SetAngularVelocity(_id, velocity);
}

void RigidBody::AddVelocityChangeAtPoint(glm::vec3 deltaV, glm::vec3 worldPoint) {
    if (HasBody()) World()->AddVelocityChangeAtPoint(_id, deltaV, worldPoint);
}

void RigidBody::SyncPoseFromObject() {
    if (!HasBody() || _frozen) return;
    const Pose pose = ObjectPose();
    // While an interpolated pose is shown, _placedPose holds that same pose, so it is not taken
    // for a move and never teleports the body.
    if (SamePose(pose, _placedPose)) return;
    // A kinematic body that has stepped moves there through the next step instead.
    if (_settings.isKinematic && _stepped) return;
    World()->SetPose(_id, pose);
    _placedPose = pose;
    _showingInterpolation = false;
}

// The body's frame has no scale, so the scale goes into the vector: (0.5, 0, 0) under scale (2, 1,
// 1) becomes (1, 0, 0).
glm::vec3 RigidBody::ToBodyFrame(glm::vec3 localVector) const {
    return localVector * GetTransform().LossyScale();
}

// Has to be noted before objects are restored: PlaceObject on a parent also shifts this object's
// world pose, which would then read as a move.
void RigidBody::NoteObjectMove() {
    _objectMoved = !SamePose(ObjectPose(), _placedPose);
}

// Puts the simulated pose back in place of the drawn one. An object moved in the meantime keeps
// its new pose, which PrepareStep passes on to the body.
void RigidBody::RestoreTruePose() {
    if (_showingInterpolation && !_objectMoved) PlaceObject(World()->GetPose(_id));
    _showingInterpolation = false;
}

void RigidBody::ApplyCommandedRotation() {
    if (!_commandedRotation) return;
    GetTransform().SetRotation(*_commandedRotation);
    _commandedRotation.reset();
}

void RigidBody::PlaceIfNew() {
    // A kinematic body made since the last step appears where its object was put, before any commanded
    // turn of it or of its parents, which it then moves through.
    if (!_settings.isKinematic || _stepped) return;
    _placedPose = ObjectPose();
    World()->SetPose(_id, _placedPose);
}

// A kinematic body gets its target every step, moved or not. A dynamic one is set only on a real
// move; otherwise the transform's rounding would be fed back into the simulation.
void RigidBody::PrepareStep() {
    UpdateColliders();
    PhysicsWorld& world = *World();
    const Pose pose = ObjectPose();
    if (_settings.isKinematic) {
        world.MoveKinematic(_id, pose);
        _placedPose = pose;
    } else if (!SamePose(pose, _placedPose)) {
        world.SetPose(_id, pose);
        _placedPose = pose;
    }
}

// A kinematic object already stands where its body was sent, so only dynamic ones are written
// back. Once _stepped is set, kinematic moves go through steps instead of teleporting.
void RigidBody::FinishStep() {
    if (!_settings.isKinematic) PlaceObject(World()->GetPose(_id));
    _stepped = true;
}

void RigidBody::ShowInterpolated(float alpha) {
    if (!_settings.interpolate) return;
    if (!SamePose(ObjectPose(), _placedPose)) {
        // Moved since the step: that pose wins over the interpolation.
        SyncPoseFromObject();
        return;
    }
    // PlaceObject also records the drawn pose in _placedPose, so the next frame's call, with
    // another alpha, does not mistake it for a move.
    PlaceObject(World()->InterpolatedPose(_id, alpha));
    _showingInterpolation = true;
}

Pose RigidBody::ObjectPose() const {
    return {GetTransform().Position(), GetTransform().Rotation()};
}

void RigidBody::PlaceObject(const Pose& pose) {
    Transform& transform = GetTransform();
    if (const Transform* parent = transform.Parent()) {
        // The local rotation is what remains after the parent's: a world turn of 90 degrees under
        // a parent turned 90 degrees about the same axis gives a local turn of 0.
        transform.SetLocalPositionAndRotation(parent->InverseTransformPoint(pose.position),
                                              glm::inverse(parent->Rotation()) * pose.rotation);
    } else {
        transform.SetLocalPositionAndRotation(pose.position, pose.rotation);
    }
    // What the transform reads back differs by rounding only, well inside the tolerance of SamePose.
    _placedPose = pose;
}

void RigidBody::UpdateColliders() {
    if (_collidersDirty) {
        _colliders.clear();
        CollectColliders(GetTransform(), true);
        _collidersDirty = false;
        _described = false;
    }
    // Same inputs, same description to the bit: the one the world has, or one found the same as it.
    // A collider that joins, leaves, is switched on or off (so is its object) or changes its shape
    // marks the colliders dirty; the rest of what a description reads is checked here.
    if (_described && DescribedFromTheSame()) return;
    NoteDescribedFrom();
    DescribeColliders(_describedColliders);
    if (SameColliders(_describedColliders, _appliedColliders)) return;
    World()->SetColliders(_id, _describedColliders);
    std::swap(_appliedColliders, _describedColliders);
}

bool RigidBody::DescribedFromTheSame() const {
    // Compared as bits, as the description would be.
    const glm::vec3 scale = GetTransform().LossyScale();
    if (std::memcmp(&scale, &_describedScale, sizeof scale) != 0) return false;
    for (const ChainLink& link : _describedChains)
        if (link.transform->LocalStamp() != link.stamp) return false;
    return true;
}

void RigidBody::NoteDescribedFrom() {
    _describedScale = GetTransform().LossyScale();
    _describedChains.clear();
    // Only colliders taking part: one switched on later marks the colliders dirty first, and one that
    // goes does so before its transforms go.
    for (const Ref<Collider>& collider : _colliders) {
        const Collider* c = collider.Get();
        if (!c || !c->Enabled() || !c->Object().IsActiveInHierarchy()) continue;
        for (const Transform* t = &c->GetTransform(); t && t != &GetTransform(); t = t->Parent())
            _describedChains.push_back({t, t->LocalStamp()});
    }
    _described = true;
}

void RigidBody::DescribeColliders(std::vector<ColliderDesc>& out) const {
    out.clear();
    for (const Ref<Collider>& collider : _colliders)
        if (const Collider* c = collider.Get(); c && c->Enabled() && c->Object().IsActiveInHierarchy())
            out.push_back(c->Describe(GetTransform()));
}

void RigidBody::CollectColliders(const Transform& transform, bool isRoot) {
    const SceneObject& object = transform.Object();
    if (!isRoot && object.GetComponent<RigidBody>()) return;
    if (!object.IsActiveInHierarchy()) return;
    for (Collider* collider : object.GetComponents<Collider>()) {
        _colliders.emplace_back(collider);
        // Tells this body of its changes from now on, also if it was enabled before the body was made.
        if (collider->IsActiveAndEnabled()) collider->_attached = this;
    }
    for (const Transform* child : transform.Children()) CollectColliders(*child, false);
}

// Runs from both OnDestroy and the destructor; clearing _system makes the second call do nothing.
void RigidBody::Release() {
    if (PhysicsSystem* system = _system.Get()) {
        system->Unregister(*this);
        system->World().DestroyBody(_id);
    }
    _system = nullptr;
    _id = {};
}

}  // namespace engine
