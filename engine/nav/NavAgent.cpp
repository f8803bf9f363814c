#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavSystem.h"

namespace engine {
namespace {
// The object counts as moved from outside when it stands this far from where the crowd put it.
// Writing through a scaled or rotated parent and reading back loses far less than this.
constexpr float OutsideMoveTolerance = 1e-3f;
// Below this speed (units per second, squared) the agent does not turn its object.
constexpr float TurningSpeedSquared = 1e-4f;
}  // namespace

void NavAgent::SetSpeed(float unitsPerSecond) {
    _params.speed = unitsPerSecond;
    if (NavCrowd* crowd = JoinedCrowd()) crowd->SetParams(_handle, ScaledParams());
}

void NavAgent::SetAcceleration(float unitsPerSecondSquared) {
    _params.acceleration = unitsPerSecondSquared;
    if (NavCrowd* crowd = JoinedCrowd()) crowd->SetParams(_handle, ScaledParams());
}

NavSystem* NavAgent::System() {
    if (NavSystem* system = _system.Get()) return system;
    if (!IsActiveAndEnabled()) return nullptr;
    NavSystem* system = NavSystem::Of(GetWorld());
    if (system) system->Register(*this);
    return system;
}

NavCrowd* NavAgent::JoinedCrowd() const {
    NavSystem* system = _system.Get();
    if (!system || !system->Crowd() || !system->Crowd()->Contains(_handle)) return nullptr;
    return system->Crowd();
}

bool NavAgent::SetDestination(glm::vec3 point) {
    _destination = point;
    NavSystem* system = System();
    if (!system || !system->Crowd()) return true;
    NavCrowd& crowd = *system->Crowd();
    if (!crowd.Contains(_handle)) return Join(crowd);
    return crowd.SetDestination(_handle, point);
}

bool NavAgent::PathPending() const {
    if (NavCrowd* crowd = JoinedCrowd()) return crowd->IsPathPending(_handle);
    return _destination.has_value();
}

float NavAgent::RemainingDistance() const {
    if (NavCrowd* crowd = JoinedCrowd()) return crowd->RemainingDistance(_handle);
    return _destination ? std::numeric_limits<float>::infinity() : 0.0f;
}

glm::vec3 NavAgent::Velocity() const {
    if (NavCrowd* crowd = JoinedCrowd()) return crowd->Velocity(_handle);
    return glm::vec3(0.0f);
}

bool NavAgent::IsOnNavMesh() const {
    return JoinedCrowd() != nullptr;
}

bool NavAgent::Warp(glm::vec3 position) {
    _destination.reset();
    GetTransform().SetPosition(position);
    NavSystem* system = System();
    if (!system || !system->Crowd()) return false;
    NavCrowd& crowd = *system->Crowd();
    if (!crowd.Contains(_handle)) return Join(crowd);
    if (!crowd.Warp(_handle, position)) return false;
    GetTransform().SetPosition(crowd.Position(_handle));
    _writtenPosition = GetTransform().Position();
    return true;
}

NavAgentParams NavAgent::ScaledParams() const {
    const glm::vec3 scale = glm::abs(GetTransform().LossyScale());
    NavAgentParams scaled = _params;
    scaled.radius *= std::max(scale.x, scale.z);
    scaled.height *= scale.y;
    return scaled;
}

bool NavAgent::Join(NavCrowd& crowd) {
    const glm::vec3 position = GetTransform().Position();
    _handle = crowd.AddAgent(position, ScaledParams());
    if (!crowd.Contains(_handle)) return false;
    // The object stays where its creator put it until the first crowd update moves it.
    _writtenPosition = position;
    if (_destination) return crowd.SetDestination(_handle, *_destination);
    return true;
}

void NavAgent::Leave(NavCrowd* crowd) {
    if (crowd) crowd->RemoveAgent(_handle);
    _handle = {};
}

void NavAgent::FollowOutsideMove(NavCrowd& crowd) {
    const glm::vec3 position = GetTransform().Position();
    const glm::vec3 offset = position - _writtenPosition;
    if (glm::dot(offset, offset) <= OutsideMoveTolerance * OutsideMoveTolerance) return;
    crowd.Warp(_handle, position);
    _writtenPosition = position;
    if (_destination) crowd.SetDestination(_handle, *_destination);
}

void NavAgent::WriteToObject(const NavCrowd& crowd, float dt) {
    Transform& transform = GetTransform();
    // Kept as written, not read back: the round trip through the parent's space loses far less than
    // the outside-move tolerance, and reading back would work out the world placement at once. An
    // agent standing still leaves its object untouched, so its transforms stay worked out.
    const glm::vec3 position = crowd.Position(_handle);
    if (position != _writtenPosition) {
        _writtenPosition = position;
        transform.SetPosition(position);
    }
    if (_angularSpeed <= 0.0f) return;
    const glm::vec3 velocity = crowd.Velocity(_handle);
    const glm::vec3 flat(velocity.x, 0.0f, velocity.z);
    if (glm::dot(flat, flat) <= TurningSpeedSquared) return;
    const glm::quat current = transform.Rotation();
    const glm::quat target = glm::quatLookAtLH(glm::normalize(flat), glm::vec3(0, 1, 0));
    const float cosHalf = std::min(1.0f, std::abs(glm::dot(current, target)));
    const float angle = glm::degrees(2.0f * std::acos(cosHalf));
    const float step = _angularSpeed * dt;
    transform.SetRotation(angle <= step ? target : glm::slerp(current, target, step / angle));
}

void NavAgent::Reflect(FieldVisitor& visitor) {
    visitor.Field("speed", _params.speed, {.min = 0, .unit = "units/s"});
    visitor.Field("acceleration", _params.acceleration, {.min = 0, .unit = "units/s2"});
    visitor.Field("angularSpeed", _angularSpeed, {.min = 0, .unit = "deg/s"});
    visitor.Field("radius", _params.radius, {.min = 0.01, .unit = "local units"});
    visitor.Field("height", _params.height, {.min = 0.01, .unit = "local units"});
}

void NavAgent::OnEnable() {
    System();
}

void NavAgent::OnDisable() {
    if (NavSystem* system = _system.Get()) system->Unregister(*this);
}

}  // namespace engine
