/*
 * Ties a component's settings and its connected body to one hinge in the physics world.
 * EnsureHinge makes the hinge on demand from the RigidBody on the same object, Connect attaches
 * the other body as both stand at that moment, and Release destroys the hinge. The system
 * reference and the id are set and cleared together, and a system or hinge that has gone reads as
 * unconnected.
 */
#include "engine/physics/HingeJoint.h"

#include <glm/geometric.hpp>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Assert.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"

namespace engine {

HingeJoint::~HingeJoint() {
    Release();
}

void HingeJoint::Reflect(FieldVisitor& visitor) {
    visitor.Reference("connectedBody", _connectedBody);
    visitor.Field("anchor", _settings.anchor);
    visitor.Field("connectedAnchor", _settings.connectedAnchor);
    visitor.Field("axis", _settings.axis);
    // EnsureHinge normalizes the axis, and a zero vector has no direction to give.
    if (glm::length(_settings.axis) < 1e-6f) visitor.Invalid("axis", "must not be zero");
    visitor.Field("useLimits", _settings.useLimits);
    visitor.Field("minAngle", _settings.limits.minDegrees, {.min = -180, .max = 180, .unit = "deg"});
    visitor.Field("maxAngle", _settings.limits.maxDegrees, {.min = -180, .max = 180, .unit = "deg"});
    visitor.Field("swingDamping", _settings.swingDamping, {.min = 0, .max = 1, .unit = "1/s"});
}

void HingeJoint::Awake() {
    if (EnsureHinge() && _connectedBody) Connect();
}

void HingeJoint::OnDestroy() {
    Release();
}

void HingeJoint::SetConnectedBody(RigidBody* body) {
    FERRIS_ASSERT(!body || &body->GetWorld() == &GetWorld(), "a hinge connects to a body of its own world");
    _connectedBody = body;
    if (body) {
        Connect();
    } else if (PhysicsSystem* system = _system.Get(); system && system->World().IsValid(_id)) {
        system->World().ClearConnectedBody(_id);
    }
}

void HingeJoint::SetConnectedAnchor(glm::vec3 anchor) {
    if (anchor == _settings.connectedAnchor) return;
    _settings.connectedAnchor = anchor;
    // Joining again also takes a new zero: a body standing at 30 degrees reads 0 afterwards, and
    // its limits count from there.
    if (IsConnected()) Connect();
}

bool HingeJoint::IsConnected() const {
    PhysicsSystem* system = _system.Get();
    return system && system->World().IsValid(_id) && !system->World().ConnectedBody(_id).IsNull();
}

float HingeJoint::AngleDegrees() const {
    return IsConnected() ? _system->World().HingeAngleDegrees(_id) : 0.0f;
}

bool HingeJoint::EnsureHinge() {
    // A live hinge is kept as it is, so anchor, axis, limits and damping are read only when one is
    // created.
    if (PhysicsSystem* system = _system.Get(); system && system->World().IsValid(_id)) return true;
    RigidBody* body = Object().GetComponent<RigidBody>();
    if (!body || !body->EnsureBody()) return false;
    HingeDesc desc;
    desc.body = body->Id();
    desc.anchor = body->ToBodyFrame(_settings.anchor);
    desc.axis = glm::normalize(_settings.axis);
    if (_settings.useLimits) desc.limits = _settings.limits;
    desc.swingDamping = _settings.swingDamping;
    _system = body->System();
    _id = body->World()->CreateHinge(desc);
    return true;
}

void HingeJoint::Connect() {
    if (!EnsureHinge()) return;
    PhysicsWorld& world = _system->World();
    RigidBody* body = Object().GetComponent<RigidBody>();
    RigidBody* connected = _connectedBody.Get();
    // In each of these cases the hinge is cleared rather than left holding the body it was joined
    // to before.
    if (!connected || connected == body || !connected->EnsureBody() || connected->World() != &world) {
        world.ClearConnectedBody(_id);
        return;
    }
    // The joint's zero angle is taken from where the bodies stand, so both take their objects' moves first.
    body->SyncPoseFromObject();
    connected->SyncPoseFromObject();
    world.SetConnectedBody(_id, connected->Id(), connected->ToBodyFrame(_settings.connectedAnchor));
    // Must follow SetConnectedBody, because the starting velocity comes from the body just
    // connected.
    world.StartWithConnectedVelocity(_id);
}

void HingeJoint::Release() {
    // Runs from both OnDestroy and the destructor; the second call finds no system and destroys
    // nothing.
    if (PhysicsSystem* system = _system.Get()) system->World().DestroyHinge(_id);
    _system = nullptr;
    _id = {};
}

}  // namespace engine
