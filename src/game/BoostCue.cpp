/*
 * Mirrors the game's boosting state onto a pulsing badge and the active wheel's bulbs. Update
 * polls that state and calls LightBulbs or DimBulbs only when _litField disagrees with it.
 * LightBulbs records each scale and emission before changing it, and DimBulbs writes the records
 * back, so the records must hold scene values, not boosted ones.
 */
#include "game/BoostCue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "field/Field.h"
#include "game/Game.h"
#include "game/Parameters.h"
#include "wheel/FerrisWheelContainer.h"

void BoostCue::Start() {
    if (engine::Text* label = _label.Get()) {
        char text[32];
        // %g drops trailing zeros: 3 reads "x3", 2.5 reads "x2.5". The text is set once, so a
        // later change of the multiplier does not show.
        std::snprintf(text, sizeof text, "x%g", static_cast<double>(Parameters::I(*this)->_boostMultiplier));
        label->SetText(text);
    }
    if (engine::SceneObject* badge = _badge.Get()) badge->SetActive(_game->IsBoosting());
}

void BoostCue::Update() {
    const bool boosting = _game->IsBoosting();
    if (!boosting && _litField) DimBulbs();
    // An Expand during a boost moves the glow to the new wheel.
    if (boosting && _litField.Get() != _game->ActiveField()) LightBulbs();
    // Fetched after the bulbs are handled, so a missing badge does not stop the glow.
    engine::SceneObject* badge = _badge.Get();
    if (!badge) return;
    if (badge->IsActiveSelf() != boosting) badge->SetActive(boosting);
    if (!boosting) return;
    // The beat is wrapped in the clock's own precision: a float product of a long game's time
    // would step in whole beats.
    const double beat = std::fmod(GetWorld().GetTime().FrameTime() * _beatsPerSecond, 1.0);
    const float phase = static_cast<float>(beat) * 2.0f * std::numbers::pi_v<float>;
    // The sine is shifted to run from 0 to 2, so with _beatScale 0.08 the badge moves between 1.0
    // and 1.08 and never shrinks below its base size.
    const float scale = 1.0f + _beatScale * 0.5f * (1.0f + std::sin(phase));
    badge->GetTransform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

void BoostCue::LightBulbs() {
    // Restores the previous wheel first; swelling an already swollen bulb by 1.6 would give 2.56
    // and record 1.6 as its original.
    DimBulbs();
    Field* field = _game->ActiveField();
    // Set even if the field turns out to have nothing to light, so Update does not search it again
    // each frame.
    _litField = field;
    FerrisWheelContainer* wheel = field ? field->FerrisWheel() : nullptr;
    if (!wheel || _bulbPrefix.empty()) return;
    for (engine::Renderer* renderer : wheel->Object().GetComponentsInChildren<engine::Renderer>()) {
        engine::SceneObject& bulb = renderer->Object();
        if (bulb.Name().rfind(_bulbPrefix, 0) != 0) continue;
        _swollenBulbs.push_back({&bulb, bulb.GetTransform().LocalScale()});
        bulb.GetTransform().SetLocalScale(bulb.GetTransform().LocalScale() * _bulbSwell);
        const std::shared_ptr<engine::Material>& material = renderer->SharedMaterial();
        // A shared material is brightened for its first bulb only; a second pass at glow 2 would
        // make it 4 times as bright and save the doubled value as the original.
        const bool lit = std::any_of(_litMaterials.begin(), _litMaterials.end(),
                                     [&](const LitMaterial& m) { return m.material == material; });
        if (!material || lit) continue;
        const glm::vec3 emission(material->GetColor(engine::Material::EmissionColorProperty));
        _litMaterials.push_back({material, emission});
        material->SetColor(engine::Material::EmissionColorProperty, glm::vec4(emission * _bulbGlow, 1.0f));
    }
}

void BoostCue::DimBulbs() {
    for (const LitMaterial& lit : _litMaterials)
        lit.material->SetColor(engine::Material::EmissionColorProperty, glm::vec4(lit.emission, 1.0f));
    // Bulbs are held by Ref and may be gone by now, while the materials are kept alive by their
    // shared_ptr.
    for (const SwollenBulb& swollen : _swollenBulbs)
        if (engine::SceneObject* bulb = swollen.bulb.Get()) bulb->GetTransform().SetLocalScale(swollen.scale);
    _litMaterials.clear();
    _swollenBulbs.clear();
    _litField = nullptr;
}

void BoostCue::Reflect(engine::FieldVisitor& v) {
    v.Reference("_game", _game, {.required = true});
    v.Reference("_badge", _badge, {.required = true});
    v.Reference("_label", _label);
    v.Field("_beatsPerSecond", _beatsPerSecond, {.min = 0, .unit = "1/s"});
    v.Field("_beatScale", _beatScale, {.min = 0, .max = 1});
    v.Field("_bulbPrefix", _bulbPrefix);
    v.Field("_bulbGlow", _bulbGlow, {.min = 0, .max = 10});
    v.Field("_bulbSwell", _bulbSwell, {.min = 0, .max = 10});
}
