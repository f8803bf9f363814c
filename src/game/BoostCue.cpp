#include "game/BoostCue.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/Parameters.h"

void BoostCue::Start() {
    if (engine::Text* label = _label.Get()) {
        char text[32];
        std::snprintf(text, sizeof text, "x%g", static_cast<double>(Parameters::I()->_boostMultiplier));
        label->SetText(text);
    }
    if (engine::SceneObject* badge = _badge.Get()) badge->SetActive(_game->IsBoosting());
}

void BoostCue::Update() {
    engine::SceneObject* badge = _badge.Get();
    if (!badge) return;
    const bool boosting = _game->IsBoosting();
    if (badge->IsActiveSelf() != boosting) badge->SetActive(boosting);
    if (!boosting) return;
    const float phase = engine::Time::FrameTime() * _beatsPerSecond * 2.0f * std::numbers::pi_v<float>;
    const float scale = 1.0f + _beatScale * 0.5f * (1.0f + std::sin(phase));
    badge->GetTransform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

void BoostCue::Reflect(engine::FieldVisitor& v) {
    v.Reference("_game", _game, {.required = true});
    v.Reference("_badge", _badge, {.required = true});
    v.Reference("_label", _label);
    v.Field("_beatsPerSecond", _beatsPerSecond, {.min = 0, .unit = "1/s"});
    v.Field("_beatScale", _beatScale, {.min = 0, .max = 1});
}
