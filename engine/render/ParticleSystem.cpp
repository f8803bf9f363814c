/*
 * Plays timed bursts of particles on the CPU and hands them over as a batch to draw. Awake runs a
 * step of zero length and Update one of the frame's length; in each, Simulate fires the bursts
 * that are due through Emit, then moves the particles and drops the expired ones. Batch works out
 * size, colour and rotation from each particle's age and leaves the simulation untouched. Enabling
 * and disabling keep up the per-world list that Playing returns, while Reflect ties the settings
 * to named fields and rejects combinations the simulation can't play.
 */
#include "engine/render/ParticleSystem.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/ColorHsv.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Names stand in the order of the enum's values, so a new enum value needs its name at the same
// place.
constexpr std::array<std::string_view, 3> ShapeNames = {"Disc", "Square", "Cube"};
constexpr std::array<std::string_view, 3> BlendNames = {"Opaque", "AlphaBlend", "Additive"};
constexpr std::array<std::string_view, 3> EmitNames = {"Point", "Sphere", "Ring"};

ComponentList<ParticleSystem>& PlayingList(World& world) {
    return world.Registry<ComponentList<ParticleSystem>>();
}

// A direction inside a cone of the given half-angle around axis.
glm::vec3 RandomInCone(Random& random, glm::vec3 axis, float halfAngleDegrees) {
    // An axis of almost no length can't be normalized, so up stands in for it.
    axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(0, 1, 0);
    float cosMax = std::cos(glm::radians(std::clamp(halfAngleDegrees, 0.0f, 180.0f)));
    // z is the cosine of the angle to the axis. Picking it evenly spreads directions evenly over
    // the cone's cap, where picking the angle evenly would crowd them round the axis. A half-angle
    // of 60 degrees gives z from 0.5 to 1; 180 degrees gives -1 to 1, the full sphere.
    float z = cosMax + (1.0f - cosMax) * random.Value();
    float phi = glm::two_pi<float>() * random.Value();
    // Rounding can push 1 - z * z just below zero, which would make the root NaN.
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    // The helper must not be parallel to the axis, or the cross product would be zero and u
    // undefined; a steep axis therefore takes X.
    glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 u = glm::normalize(glm::cross(axis, helper));
    glm::vec3 v = glm::cross(axis, u);
    return axis * z + (u * std::cos(phi) + v * std::sin(phi)) * r;
}

glm::vec4 JitterHue(Random& random, glm::vec4 color, float jitter) {
    if (jitter <= 0.0f) return color;
    glm::vec3 hsv = RgbToHsv(glm::vec3(color));
    // Wraps round the colour circle: hue 0.9 shifted by 0.2 makes 2.1 with the added turn, which
    // comes back as 0.1.
    hsv.x = std::fmod(hsv.x + jitter * random.Value() + 1.0f, 1.0f);
    return glm::vec4(HsvToRgb(hsv), color.a);
}
}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::Playing(World& world) {
    return PlayingList(world).Items();
}

void ParticleSystem::OnEnable() {
    PlayingList(GetWorld()).Add(*this, _playing);
}
void ParticleSystem::OnDisable() {
    PlayingList(GetWorld()).Remove(_playing);
}

void ParticleSystem::Awake() {
    _age = 0.0f;
    _nextBurst = 0;
    Simulate(0.0f);  // a burst at time 0 is visible in the creation frame
}

bool ParticleSystem::IsAlive() const {
    // Bursts still to come count as life, so a gap between them doesn't end the effect: with times
    // 0 and 2 and lifetimes of 1 second, nothing is visible for a second in between.
    return !_particles.empty() || _nextBurst < _settings.burstTimes.size();
}

void ParticleSystem::Update() {
    Simulate(GetWorld().GetTime().DeltaTime());
    if (IsAlive()) return;
    // An effect made of several systems goes when the last of them is done.
    for (ParticleSystem* part : Object().GetComponentsInChildren<ParticleSystem>())
        if (part != this && part->IsAlive()) return;
    // The search looks only down the tree. A finished system on a child object makes the same test
    // from there and may go before its parent.
    Object().GetScene().Destroy(Object());
}

void ParticleSystem::Simulate(float dt) {
    _age += dt;
    const auto& times = _settings.burstTimes;
    // A loop, so that a long frame fires each burst it passed: a first step of 0.25 fires both 0.1
    // and 0.2. It stops at the first time not yet reached, which is why the times must rise.
    while (_nextBurst < times.size() && times[_nextBurst] <= _age) {
        // A time without a matching count fires an empty burst, and the index still moves on.
        float count = _nextBurst < _settings.burstCounts.size() ? _settings.burstCounts[_nextBurst] : 0.0f;
        Emit(static_cast<int>(count));
        ++_nextBurst;
    }
    glm::vec3 gravity(0.0f, -9.81f * _settings.gravity, 0.0f);
    // Drag 2 over a step of 0.1 keeps 0.8 of the velocity. The floor at zero makes a long step
    // stop the particle instead of throwing it backwards.
    float damping = std::max(0.0f, 1.0f - _settings.drag * dt);
    // Particles emitted just above are in this loop too, so they age and move by the whole step at
    // once.
    for (Live& p : _particles) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * damping;
        p.position += p.velocity * dt;
    }
    // Removal follows ageing, so Batch only meets particles whose age is below their lifetime.
    std::erase_if(_particles, [](const Live& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Emit(int count) {
    // The transform is read once per burst and positions are kept in world space, so particles
    // already out don't follow the object when it moves.
    const Transform& t = GetTransform();
    glm::vec3 origin = t.Position();
    glm::vec3 axis = t.TransformDirection(_settings.direction);
    for (int i = 0; i < count; ++i) {
        Live p{};
        glm::vec3 direction = RandomInCone(GetWorld().GetRandom(), axis, _settings.spreadDegrees);
        p.position = origin;
        if (_settings.emitShape == ParticleEmitShape::Sphere) {
            p.position += GetWorld().GetRandom().InsideUnitSphere() * _settings.emitRadius;
        } else if (_settings.emitShape == ParticleEmitShape::Ring) {
            // Each particle gets its own slice of the ring and a random place within it, which
            // avoids clumps: of 4 particles, number 1 lands between 90 and 180 degrees.
            float angle = glm::two_pi<float>() * (static_cast<float>(i) + GetWorld().GetRandom().Value()) /
                          std::max(count, 1);
            glm::vec3 outward = t.TransformDirection({std::cos(angle), 0.0f, std::sin(angle)});
            p.position += outward * _settings.emitRadius;
            // Replaces the cone direction, so spreadDegrees doesn't shape a ring. Particles fly
            // outward, leaning towards the axis by about 19 degrees when a unit axis stands at
            // right angles to the ring.
            direction = glm::normalize(outward + axis * 0.35f);
        }
        p.velocity = direction * GetWorld().GetRandom().Range(_settings.speedMin, _settings.speedMax);
        // The floor keeps the division by lifetime in Batch away from zero.
        p.lifetime =
            std::max(0.01f, GetWorld().GetRandom().Range(_settings.lifetimeMin, _settings.lifetimeMax));
        p.size = GetWorld().GetRandom().Range(_settings.sizeMin, _settings.sizeMax);
        p.spin = _settings.spinSpeed * (GetWorld().GetRandom().Value() < 0.5f ? -1.0f : 1.0f);
        glm::vec4 start = glm::mix(_settings.colorA, _settings.colorB, GetWorld().GetRandom().Value());
        p.color = JitterHue(GetWorld().GetRandom(), start, _settings.hueJitter);
        _particles.push_back(p);
    }
}

ParticleBatch ParticleSystem::Batch() {
    // The returned batch only views this member, so its storage must outlive the call; the next
    // call overwrites it.
    std::vector<Particle>& drawn = _drawn;
    drawn.clear();
    for (const Live& p : _particles) {
        float life = p.age / p.lifetime;
        float alpha = 1.0f;
        if (_settings.fadeIn > 0.0f && life < _settings.fadeIn) alpha = life / _settings.fadeIn;
        // With fadeOut 0.3, a particle at 0.85 of its life has alpha 0.15 / 0.3 = 0.5. Where the
        // two fades overlap, the lower one wins.
        if (_settings.fadeOut > 0.0f && life > 1.0f - _settings.fadeOut)
            alpha = std::min(alpha, (1.0f - life) / _settings.fadeOut);
        // The tint grows from white, which changes nothing at birth, to the full endTint at death.
        glm::vec4 color = p.color * glm::mix(glm::vec4(1.0f), _settings.endTint, life);
        color.a *= std::clamp(alpha, 0.0f, 1.0f);
        drawn.push_back(
            {p.position, p.size * glm::mix(1.0f, _settings.endSize, life), color, p.spin * p.age});
    }
    return {_settings.shape, _settings.blend, drawn};
}

namespace {
// What the effect would take with it when it removes its object.
const Component* FirstNotAnEffect(const SceneObject& object) {
    // Walks the object and its descendants with an explicit stack; null means that only particle
    // systems were found.
    std::vector<const SceneObject*> pending{&object};
    while (!pending.empty()) {
        const SceneObject* at = pending.back();
        pending.pop_back();
        for (const auto& component : at->Components())
            if (!dynamic_cast<const ParticleSystem*>(component.get())) return component.get();
        for (const Transform* child : at->GetTransform().Children()) pending.push_back(&child->Object());
    }
    return nullptr;
}
}  // namespace

void ParticleSystem::Reflect(FieldVisitor& v) {
    Settings& s = _settings;
    v.Enum("shape", s.shape, ShapeNames);
    v.Enum("blend", s.blend, BlendNames);
    v.Enum("emitShape", s.emitShape, EmitNames);
    v.Field("emitRadius", s.emitRadius, {.min = 0, .unit = "units"});
    v.Field("burstTimes", s.burstTimes);
    v.Field("burstCounts", s.burstCounts);
    v.Field("lifetimeMin", s.lifetimeMin, {.min = 0, .unit = "s"});
    v.Field("lifetimeMax", s.lifetimeMax, {.min = 0, .unit = "s"});
    v.Field("speedMin", s.speedMin, {.unit = "units/s"});
    v.Field("speedMax", s.speedMax, {.unit = "units/s"});
    v.Field("direction", s.direction);
    v.Field("spreadDegrees", s.spreadDegrees, {.min = 0, .max = 180, .unit = "deg"});
    v.Field("gravity", s.gravity, {.unit = "x g"});
    v.Field("drag", s.drag, {.min = 0, .unit = "1/s"});
    v.Field("sizeMin", s.sizeMin, {.min = 0, .unit = "units"});
    v.Field("sizeMax", s.sizeMax, {.min = 0, .unit = "units"});
    v.Field("endSize", s.endSize, {.min = 0, .unit = "x"});
    v.Color("colorA", s.colorA);
    v.Color("colorB", s.colorB);
    v.Field("hueJitter", s.hueJitter, {.min = 0, .max = 1, .unit = "turns"});
    v.Color("endTint", s.endTint);
    v.Field("fadeIn", s.fadeIn, {.min = 0, .max = 1});
    v.Field("fadeOut", s.fadeOut, {.min = 0, .max = 1});
    v.Field("spinSpeed", s.spinSpeed, {.unit = "rad/s"});
    // The checks look at the values after the fields above have been visited, so they must stay
    // below them.
    for (float count : s.burstCounts)
        if (count < 0.0f || count > MaxBurstCount)
            v.Invalid("burstCounts",
                      "expected counts from 0 to " + std::to_string(static_cast<int>(MaxBurstCount)));
    if (s.burstTimes.size() != s.burstCounts.size())
        v.Invalid("burstCounts", "needs as many entries as burstTimes");
    // Simulate waits at the first burst not yet due, so an earlier time listed behind it would
    // fire late.
    if (!std::is_sorted(s.burstTimes.begin(), s.burstTimes.end()))
        v.Invalid("burstTimes", "must be in rising order");
    if (v.AllFieldsRead())
        if (const Component* other = FirstNotAnEffect(Object()))
            v.Invalid("object",
                      "an effect removes its object when done, so the object and its children may "
                      "hold only particle systems, not " +
                          ComponentRegistry::Instance().NameOf(*other) + " (on '" + other->Object().Name() +
                          "')");
}

}  // namespace engine
