#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionBag.h"

namespace engine {
class RectTransform;
class SceneObject;
}  // namespace engine

class Game;

// Teaches the one thing a new player cannot guess: a hand taps over the wheel with "Tap to speed
// up!" from `_delay` seconds after start until the first tap, and never again in that game, nor in a
// park that comes back from its save.
class TapHint : public engine::Component {
public:
    bool Dismissed() const { return _dismissed; }

    void Start() override;
    void Update() override;
    void OnDestroy() override { _bag.Dispose(); }
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    void Dismiss();

    engine::Ref<Game> _game;
    engine::Ref<engine::SceneObject> _hint;
    engine::Ref<engine::RectTransform> _hand;  // bobs as if tapping
    float _delay = 0.5f;  // seconds after start
    float _tapsPerSecond = 1.2f;
    float _tapDepth = 28.0f;  // canvas units the hand dips
    bool _dismissed = false;
    double _shownAt = 0.0;  // frame clock
    glm::vec2 _handRest{0.0f};
    engine::SubscriptionBag _bag;
};
