/*
 * Loads gondolas from a template, hangs them on arms by a hinge, colours them and sizes their
 * weight, and animates how they arrive and merge. A merge starts one flight per absorbed gondola,
 * and the end of a flight destroys that gondola and kicks the survivor. The rider count, the punch
 * and the merge effect are handled on the survivor apart from the flights. Tween callbacks run in
 * later frames, so they hold an engine::Ref and test it before use. The methods rely on the
 * references Reflect declares as required.
 */
#include "wheel/Gondola.h"

#include <glm/geometric.hpp>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/ColorHsv.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "field/EffectManager.h"
#include "framework/OrvoResourceCommon.h"
#include "game/Parameters.h"

namespace {
// The trace ids a world has handed out, so a trace depends on its own world alone.
struct GondolaTraceIds {
    // Starts at 1 because 0 marks a gondola that has no id yet, which is what Awake tests for.
    int next = 1;
};

// The quaternion constructor takes w first, so this is the identity.
constexpr glm::quat NoRotation{1.0f, 0.0f, 0.0f, 0.0f};
constexpr float AddScaleSeconds = 0.1f;
constexpr float AddPunchSize = 0.3f;
constexpr float AddPunchSeconds = 0.25f;
constexpr float EmissionBrightness = 0.5f;

// Either pointer may be null, so callers can pass on what a lookup or a play call returned; the
// effect then stays where it is.
void MoveEffectTo(engine::ParticleSystem* effect, const engine::Transform* point) {
    if (effect && point) effect->GetTransform().SetPosition(point->Position());
}
}  // namespace

Gondola* Gondola::Instantiate(engine::Transform* parent) {
    auto prefab = OrvoResourceCommon::Load<Gondola>(ResourcePath, AssetLoadType::Builtin);
    return prefab ? prefab.Instantiate(parent) : nullptr;
}

Gondola* Gondola::Instantiate(engine::Scene& scene) {
    auto prefab = OrvoResourceCommon::Load<Gondola>(ResourcePath, AssetLoadType::Builtin);
    return prefab ? prefab.Instantiate(scene) : nullptr;
}

int Gondola::MaterialColorHash() {
    // A function-local static: the name is turned into an id on the first call and the id is
    // shared by all gondolas.
    static const int id = engine::Material::PropertyToId(engine::Material::ColorProperty);
    return id;
}

int Gondola::MaterialEmissionColorHash() {
    static const int id = engine::Material::PropertyToId(engine::Material::EmissionColorProperty);
    return id;
}

void Gondola::Awake() {
    // The test keeps an id already given if Awake runs again.
    if (_traceId == 0) _traceId = GetWorld().Registry<GondolaTraceIds>().next++;
}

void Gondola::Reflect(engine::FieldVisitor& visitor) {
    visitor.Reference("_scalingMotionOrigin", _scalingMotionOrigin, {.required = true});
    visitor.Reference("_addEffectEmissionPoint", _addEffectEmissionPoint, {.required = true});
    visitor.Reference("_hingeJoint", _hingeJoint, {.required = true});
    visitor.Reference("_weight", _weight, {.required = true});
    // At least one renderer is demanded because SetColor takes the first one as the source of its
    // material.
    visitor.ReferenceList("_colorRenderers", _colorRenderers, {.min = 1, .required = true});
    Parameters::RequireIn(visitor, *this);
}

void Gondola::OnDestroy() {
    // Gives up this gondola's share; the material itself is freed once no other shared_ptr holds
    // it.
    _material.reset();
}

engine::RigidBody* Gondola::Rigidbody() {
    // A lookup that finds nothing is not remembered, so the next call tries again.
    if (!_rigidbody && _hingeJoint) _rigidbody = _hingeJoint->Object().GetComponent<engine::RigidBody>();
    return _rigidbody.Get();
}

void Gondola::SetColor(glm::vec4 color) {
    _color = color;
    glm::vec3 hsv = engine::RgbToHsv(glm::vec3(color));
    // Scales the HSV value alone, leaving hue and saturation: a colour of value 0.8 gets an
    // emission of value 0.4. The colour's alpha plays no part, as the emission's is fixed at 1.
    hsv.z *= EmissionBrightness;
    const glm::vec4 emission(engine::HsvToRgb(hsv), 1.0f);
    // Copies what the first renderer shows now: the template's material at first, the previous own
    // one on later calls. Both colours are overwritten below, and the other properties carry over.
    auto material = _colorRenderers.front()->SharedMaterial()->Clone();
    material->SetColor(MaterialColorHash(), color);
    material->SetColor(MaterialEmissionColorHash(), emission);
    for (const auto& renderer : _colorRenderers)
        if (renderer) renderer->SetSharedMaterial(material);
    // Moved only after the loop, which still hands the pointer to the renderers.
    _material = std::move(material);
}

void Gondola::SetWeightConfig(const GondolaWeightConfig& weightConfig) {
    // The two calls may come in either order, since both measure in the parent's units and neither
    // reads the weight's own position or scale.
    SetWeightDistance(weightConfig.Distance);
    SetWeightRadius(weightConfig.Radius);
}

namespace {
// Length of a world vector expressed in the local units of `transform`'s parent.
float LengthInParentUnits(const engine::Transform& transform, glm::vec3 worldVector) {
    const engine::Transform* parent = transform.Parent();
    // Taking the length drops the direction, so a turned parent does not matter; under a parent of
    // uniform scale 2, a world length of 3 becomes 1.5.
    return glm::length(parent ? parent->InverseTransformVector(worldVector) : worldVector);
}
}  // namespace

void Gondola::SetWeightDistance(float worldDistance) {
    engine::Transform& weight = _weight->GetTransform();
    // The length is never negative, so the minus sign places the weight below: distance 3 under a
    // parent of scale 2 gives a local y of -1.5.
    weight.SetLocalPosition({0.0f, -LengthInParentUnits(weight, {0.0f, -worldDistance, 0.0f}), 0.0f});
}

void Gondola::SetWeightRadius(float worldRadius) {
    engine::Transform& weight = _weight->GetTransform();
    // Doubled because the scale stands for a diameter: world radius 0.5 under a parent of scale 2
    // is 0.25 locally, so the scale is 0.5.
    weight.SetLocalScale(glm::vec3(2.0f * LengthInParentUnits(weight, {0.0f, worldRadius, 0.0f})));
}

void Gondola::ConnectWithArm(GondolaArm* arm) {
    Arm = arm;
    // The arm must not be null, and its joint body must be set.
    engine::RigidBody* jointBody = arm->RigidbodyForJoint();
    _hingeJoint->SetConnectedAnchor(glm::vec3(0.0f));
    _hingeJoint->SetConnectedBody(jointBody);
    GetTransform().SetPosition(jointBody->GetTransform().Position());
}

void Gondola::DisconnectFromArm() {
    Arm = nullptr;
    // The position and the connected anchor stay as they are; ConnectWithArm sets both anew.
    _hingeJoint->SetConnectedBody(nullptr);
}

void Gondola::PlayAddEffect(float delay) {
    engine::Transform& origin = *_scalingMotionOrigin;
    origin.SetLocalScale(glm::vec3(0.0f));
    engine::Ref<Gondola> self(this);
    // The steps run one after another: with a delay of 0.5 s the gondola is straightened at 0.5 s,
    // is full size and shows its effect at 0.6 s, and ends its punch at 0.85 s.
    auto& sequence = engine::Tweens::Sequence(Object().GetScene());
    sequence.AppendInterval(delay);
    sequence.AppendCallback([self] {
        if (self) self->GetTransform().SetLocalRotation(NoRotation);
    });
    sequence.Append(
        engine::Tweens::LocalScale(origin, glm::vec3(1.0f), AddScaleSeconds).SetEase(engine::Ease::Linear));
    sequence.AppendCallback([self] {
        EffectManager* effects = self ? EffectManager::I(*self) : nullptr;
        if (effects) MoveEffectTo(effects->PlayAddWorkerEffect(nullptr), self->AddEffectEmissionPoint());
    });
    sequence.Append(engine::Tweens::PunchScale(origin, glm::vec3(AddPunchSize), AddPunchSeconds, 1, 1.0f));
    // The scale tweens work on the origin itself and not through `self`, so the sequence is tied
    // to the object.
    sequence.BindTo(Object());
}

void Gondola::Merge(const std::vector<Gondola*>& others) {
    // The index sets the order of departure. With an empty list nothing flies, yet the punch and
    // the effect below still play.
    for (std::size_t k = 0; k < others.size(); ++k) StartFlight(*others[k], static_cast<int>(k));
    // A survivor still growing in from its add animation is first set to full size.
    engine::Tweens::KillAll(*_scalingMotionOrigin, true);
    const Parameters& parameters = *Parameters::I(*this);
    // Must start after the KillAll above, which would otherwise end this punch too.
    engine::Tweens::PunchScale(*_scalingMotionOrigin, glm::vec3(parameters._mergeSize3),
                               parameters._mergeDuration3, 1, 1.0f)
        .SetDelay(parameters._mergeDelay3);
    engine::Ref<Gondola> self(this);
    auto& effect = engine::Tweens::Sequence(Object().GetScene());
    effect.AppendInterval(parameters._mergeEffectDelay);
    effect.AppendCallback([self] {
        if (self) self->PlayMergeEffect();
    });
    effect.BindTo(Object());
    // Counted at once and not on landing, while the others still exist: 3 riders joined by
    // gondolas of 2 and 1 make 6 before the first flight ends.
    for (const Gondola* other : others) Passengers += other->Passengers;
}

void Gondola::StartFlight(Gondola& other, int order) {
    engine::Transform& flying = other.GetTransform();
    // Becomes a child with its world placement kept, so flying to local zero ends at the survivor
    // even if that moves meanwhile.
    flying.SetParent(&GetTransform(), true);
    // Older tweens on this transform end where they stand, before the new ones start to drive it.
    engine::Tweens::KillAll(flying, false);
    engine::RigidBody* body = other.Rigidbody();
    const glm::vec3 start = body->WorldCenterOfMass();
    // Animated from here on, not simulated: the body only follows its object.
    body->SetKinematic(true);
    const Parameters& parameters = *Parameters::I(*this);
    const float duration = parameters._mergeDuration2;
    auto& flight = engine::Tweens::Sequence(Object().GetScene());
    // Staggers the departures: with an interval of 0.1 s, order 0 leaves at once and order 2 after
    // 0.2 s.
    flight.AppendInterval(static_cast<float>(order) * parameters._mergeInterval1);
    flight.Append(
        engine::Tweens::LocalMove(flying, glm::vec3(0.0f), duration).SetEase(parameters._mergeEase2));
    // Joined, not appended, so the turn runs alongside the move and ends with it.
    flight.Join(engine::Tweens::LocalRotate(flying, NoRotation, duration).SetEase(parameters._mergeEase2));
    engine::Ref<Gondola> self(this);
    engine::Ref<engine::SceneObject> landed(&other.Object());
    flight.OnComplete([self, landed, start] {
        // The kick needs only the copied start point, so the landed gondola can go first.
        if (landed) landed->GetScene().Destroy(*landed);
        if (self) self->KickOnLanding(start);
    });
}

void Gondola::KickOnLanding(glm::vec3 flightStart) {
    const Parameters& parameters = *Parameters::I(*this);
    // Without a duration there is no mean velocity, and the division below would be by zero.
    if (parameters._mergeDuration2 <= 0.0f) return;
    engine::RigidBody* body = Rigidbody();
    // Read at landing, so the survivor's own motion counts. A centre 2 units from the start after
    // 0.5 s gives 4 units per second, and a force factor of 0.5 makes the change 2.
    const glm::vec3 center = body->WorldCenterOfMass();
    // The landing gondola's mean velocity over its flight, scaled; at the centre so it does not spin.
    const glm::vec3 change =
        (center - flightStart) / parameters._mergeDuration2 * parameters._mergePhysicsForce;
    body->AddVelocityChangeAtPoint(change, center);
}

void Gondola::PlayMergeEffect() {
    // Without an effect manager the merge goes on with no effect shown.
    if (EffectManager* effects = EffectManager::I(*this))
        MoveEffectTo(effects->PlayMergeEffect(nullptr), AddEffectEmissionPoint());
}
