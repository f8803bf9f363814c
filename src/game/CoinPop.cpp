/*
 * Listens to the game's payout events and answers each with a punch of its own object's scale,
 * unless the previous punch is still active.
 */
#include "game/CoinPop.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "game/Game.h"

void CoinPop::Reflect(engine::FieldVisitor& visitor) {
    visitor.Reference("_game", _game, {.required = true});
    visitor.Field("_punch", _punch, {.min = 0, .max = 4});
    // The lower bound keeps the length of a pop above zero.
    visitor.Field("_duration", _duration, {.min = 0.01, .max = 5, .unit = "s"});
    visitor.Field("_vibrations", _vibrations, {.min = 1, .max = 20});
}

void CoinPop::Start() {
    if (!_game) return;
    _subscriptions.Add(_game->Events().payout.AsObservable().Subscribe([this](const Payout&) { Pop(); }));
}

bool CoinPop::IsPopping() const {
    return _pop.IsActive();
}

void CoinPop::Pop() {
    if (IsPopping()) return;
    _pop = engine::Tweens::PunchScale(GetTransform(), glm::vec3(_punch), _duration, _vibrations, 1.0f);
}
