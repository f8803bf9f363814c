/*
 * Shows a hint after a delay and moves its hand until a boost or the restoring of a saved park.
 * Start hides the hint, fixes the time it may appear and records the hand's rest position; Update
 * works out the rest from the clock. Dismiss is final: it sets a flag that Update tests and ends
 * the subscriptions.
 */
#include "game/TapHint.h"

#include <cmath>
#include <numbers>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/Game.h"

void TapHint::Start() {
    _shownAt = GetWorld().GetTime().FrameTime() + _delay;
    if (engine::RectTransform* hand = _hand.Get()) _handRest = hand->AnchoredPosition();
    if (engine::SceneObject* hint = _hint.Get()) hint->SetActive(false);
    // A returning player, whose park came back from its save, has tapped before.
    if (_game->IsRestored()) return Dismiss();
    _bag.Add(_game->Events().boost.AsObservable().Subscribe([this](engine::Unit) { Dismiss(); }));
    // Covers a park restored after this Start has run.
    _bag.Add(_game->Events().restored.AsObservable().Subscribe([this](const ParkState&) { Dismiss(); }));
}

void TapHint::Dismiss() {
    _dismissed = true;
    if (engine::SceneObject* hint = _hint.Get()) hint->SetActive(false);
    _bag.Dispose();
}

void TapHint::Update() {
    engine::SceneObject* hint = _hint.Get();
    const double now = GetWorld().GetTime().FrameTime();
    if (_dismissed || !hint || now < _shownAt) return;
    if (!hint->IsActiveSelf()) hint->SetActive(true);
    engine::RectTransform* hand = _hand.Get();
    if (!hand) return;
    // A quick dip and a slow lift, like a finger tapping.
    const float cycle = static_cast<float>(std::fmod((now - _shownAt) * _tapsPerSecond, 1.0));
    // The sine reaches 1 at a quarter of the cycle, then a straight line leads back to 0: a cycle
    // of 0.125 gives about 0.71, 0.625 gives 0.5.
    const float dip = cycle < 0.25f ? std::sin(cycle / 0.25f * std::numbers::pi_v<float> * 0.5f)
                                    : 1.0f - (cycle - 0.25f) / 0.75f;
    // Taken from the stored rest position, so the movement does not add up over frames.
    hand->SetAnchoredPosition(_handRest - glm::vec2(0.0f, _tapDepth * dip));
}

void TapHint::Reflect(engine::FieldVisitor& v) {
    v.Reference("_game", _game, {.required = true});
    v.Reference("_hint", _hint, {.required = true});
    v.Reference("_hand", _hand);
    v.Field("_delay", _delay, {.min = 0, .unit = "s"});
    v.Field("_tapsPerSecond", _tapsPerSecond, {.min = 0, .unit = "1/s"});
    v.Field("_tapDepth", _tapDepth, {.unit = "canvas units"});
}
