/*
 * Shows a floating profit text over a list of world points in rotation, triggered by button clicks
 * and, when an interval is set, by game time. Both triggers go through EmitNext and share one
 * running index, so they advance the same rotation.
 */
#include "field/DemoFloatingTextButton.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "field/EffectManager.h"

void DemoFloatingTextButton::Start() {
    if (_button)
        _subscriptions.Add(_button->OnClickAsObservable().Subscribe([this](engine::Unit) { EmitNext(); }));
    // The first automatic text is due at once, in the first update, not after one interval.
    _nextAutoEmit = GetWorld().GetTime().Now();
}

void DemoFloatingTextButton::Update() {
    if (_autoEmitSeconds <= 0.0f || GetWorld().GetTime().Now() < _nextAutoEmit) return;
    // Stepping from the due time instead of the current time keeps the average rate steady; after
    // a long frame the missed texts follow one per update.
    _nextAutoEmit += _autoEmitSeconds;
    EmitNext();
}

void DemoFloatingTextButton::EmitNext() {
    if (_worldPoints.empty()) return;
    // The index advances even if the reference is empty, so a missing point uses up its turn.
    engine::Transform* point = _worldPoints[_nextPoint++ % _worldPoints.size()].Get();
    EffectManager* effects = EffectManager::I(*this);
    if (point && effects) effects->PlayProfitEffectAt(point->Position(), _profit);
}

void DemoFloatingTextButton::Reflect(engine::FieldVisitor& visitor) {
    visitor.Reference("_button", _button);
    visitor.ReferenceList("_worldPoints", _worldPoints);
    visitor.Field("_profit", _profit, {.min = 0});
    visitor.Field("_autoEmitSeconds", _autoEmitSeconds, {.min = 0, .unit = "s"});
}
