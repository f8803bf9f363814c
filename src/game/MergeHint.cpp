/*
 * Subscribes to the game's purchases at Start, shows the hint on the first one flagged
 * roomWhileFree, then drops the subscription while Update keeps passing the clock to the hint.
 */
#include "game/MergeHint.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/Game.h"

void MergeHint::Start() {
    _hint.Attach(_hintObject.Get());
    _bag.Add(_game->Events().purchase.AsObservable().Subscribe([this](const Purchase& purchase) {
        // Purchases without the flag leave _shown false, so the wait goes on.
        if (_shown || !purchase.roomWhileFree) return;
        _shown = true;
        _hint.Show(GetWorld().GetTime().FrameTime(), _seconds);
        _bag.Dispose();
    }));
}

void MergeHint::Update() {
    _hint.Update(GetWorld().GetTime().FrameTime());
}

void MergeHint::Reflect(engine::FieldVisitor& v) {
    v.Reference("_game", _game, {.required = true});
    v.Reference("_hint", _hintObject, {.required = true});
    v.Field("_seconds", _seconds, {.min = 0, .unit = "s"});
}
