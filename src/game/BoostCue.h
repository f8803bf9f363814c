#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class Game;

// Shows that a tap is working: a small badge with the boost's factor ("x3") is up while a boost
// runs, beating gently, and gone otherwise.
class BoostCue : public engine::Component {
public:
    void Start() override;
    void Update() override;
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<Game> _game;
    engine::Ref<engine::SceneObject> _badge;
    engine::Ref<engine::Text> _label;  // gets the factor on start
    float _beatsPerSecond = 3.0f;
    float _beatScale = 0.08f;  // the badge grows this fraction at the top of a beat
};
