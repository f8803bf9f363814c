#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionBag.h"
#include "game/TimedHint.h"

namespace engine {
class SceneObject;
}  // namespace engine

class Game;

// A Merge bought while the wheel still has free slots only gives up seats: the first time a game
// sees one, a hint says what Merge is for ("Merge makes room when the wheel is full") for a few
// seconds. Once a game.
class MergeHint : public engine::Component {
public:
    bool Shown() const { return _shown; }
    bool Showing() const { return _hint.Showing(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override { _bag.Dispose(); }
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<Game> _game;
    engine::Ref<engine::SceneObject> _hintObject;
    float _seconds = 3.5f;
    TimedHint _hint;
    bool _shown = false;
    engine::SubscriptionBag _bag;
};
