#include "guests/Guest.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "framework/OrvoResourceCommon.h"
#include "game/Parameters.h"
#include "util/MiscUtil.h"

namespace {
// Squared speed (units per second) above which a guest counts as walking.
constexpr float WalkingSpeedSquared = 1e-4f;
constexpr float SameTargetDistanceSquared = 1e-10f;
// How far from level (in the world Y of its unit forward and up) a standing body may be left.
constexpr float LevelTolerance = 1e-6f;

// Spherical interpolation between unit vectors; a half turn goes round the world's up axis.
glm::vec3 SlerpDirection(glm::vec3 from, glm::vec3 to, float t) {
    const float cosine = glm::clamp(glm::dot(from, to), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    if (angle < 1e-5f) return to;
    glm::vec3 axis = glm::cross(from, to);
    if (glm::dot(axis, axis) < 1e-12f) axis = glm::vec3(0.0f, 1.0f, 0.0f);
    return glm::angleAxis(angle * t, glm::normalize(axis)) * from;
}
}  // namespace

namespace {
constexpr int LooksCount = 2;

std::string LookPath(int look) {
    return "Prefabs/Guest/Guest " + std::to_string(look);
}
}  // namespace

Guest* Guest::Instantiate(engine::Transform* parent) {
    if (!parent) return nullptr;
    const int look = parent->Object().GetScene().GetWorld().GetRandom().Range(1, LooksCount + 1);
    return OrvoResourceCommon::Load<Guest>(parent->Object().GetScene(), LookPath(look),
                                           AssetLoadType::Builtin)
        .Instantiate(parent);
}

Guest* Guest::Instantiate(engine::Scene& scene) {
    const int look = scene.GetWorld().GetRandom().Range(1, LooksCount + 1);
    return OrvoResourceCommon::Load<Guest>(scene, LookPath(look), AssetLoadType::Builtin).Instantiate(scene);
}

void Guest::RequireTemplatesIn(engine::FieldVisitor& visitor, const engine::Component& owner) {
    for (int look = 1; look <= LooksCount; ++look)
        OrvoResourceCommon::RequireIn<Guest>(visitor, "guest templates", owner, LookPath(look));
}

void Guest::Awake() {
    _agent = Object().GetComponent<engine::NavAgent>();
    const Parameters& parameters = *Parameters::I(*this);
    _agent->SetSpeed(parameters._guestSpeed);
    _agent->SetAcceleration(parameters._guestAcceleration);
    // The walker turns the body itself; the agent must leave the root's rotation alone.
    _agent->SetAngularSpeed(0.0f);
    _positionXNoise = GetWorld().GetRandom().InsideUnitSphere().x * parameters._guestQueueXNoise;
}

void Guest::SetDestination(glm::vec3 worldPosition, bool withNoise) {
    const glm::vec3 target = withNoise ? worldPosition + glm::vec3(1, 0, 0) * _positionXNoise : worldPosition;
    if (auto current = _agent->Destination()) {
        const glm::vec3 offset = *current - target;
        if (glm::dot(offset, offset) < SameTargetDistanceSquared) return;
    }
    _agent->SetDestination(target);
}

bool Guest::HasReachedDestination(float destinationRadius) const {
    if (_agent->PathPending()) return false;
    return _agent->RemainingDistance() <= std::max(0.01f, std::abs(destinationRadius));
}

void Guest::Update() {
    const glm::vec3 velocity = _agent->Velocity();
    const float speedSquared = glm::dot(velocity, velocity);
    const bool walking = speedSquared > WalkingSpeedSquared;
    model->SetIsWalking(walking);
    engine::Transform& body = model->GetTransform();
    const glm::vec3 forward = body.Forward();
    // Standing upright and facing level, the turn below would put the body back where it is.
    if (!walking && std::abs(forward.y) <= LevelTolerance && body.Up().y >= 1.0f - LevelTolerance) return;
    const glm::vec3 wanted = walking ? velocity / std::sqrt(speedSquared) : forward;
    const float share = MiscUtil::Gradually(GetWorld().GetTime().DeltaTime(), 0.1f, 0.01f, 0.0f, 1.0f);
    // Flattened so the body stays upright on slopes and under a tilted root.
    const glm::vec3 facing = MiscUtil::Y0(SlerpDirection(forward, wanted, share));
    if (glm::dot(facing, facing) > 1e-12f) body.SetForward(glm::normalize(facing));
}

void Guest::Reflect(engine::FieldVisitor& visitor) {
    visitor.Reference("model", model, {.required = true});
    Parameters::RequireIn(visitor, *this);
}
