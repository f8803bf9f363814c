#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Material;
class SceneObject;
class Text;
}  // namespace engine

class Field;
class Game;

// Shows that a tap is working: while a boost runs, a small badge with the boost's factor ("x3") is
// up, beating gently, and the active wheel's bulbs (its objects named `_bulbPrefix`...) glow brighter
// and swell; afterwards everything is as it was.
class BoostCue : public engine::Component {
public:
    void Start() override;
    void Update() override;
    void OnDestroy() override { DimBulbs(); }
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    // As the scene set them. Bulbs may share a material, so materials are kept once each.
    struct LitMaterial {
        std::shared_ptr<engine::Material> material;
        glm::vec3 emission;
    };
    struct SwollenBulb {
        engine::Ref<engine::SceneObject> bulb;
        glm::vec3 scale;
    };
    void LightBulbs();
    void DimBulbs();

    engine::Ref<Game> _game;
    engine::Ref<engine::SceneObject> _badge;
    engine::Ref<engine::Text> _label;  // gets the factor on start
    float _beatsPerSecond = 3.0f;
    float _beatScale = 0.08f;  // the badge grows this fraction at the top of a beat
    std::string _bulbPrefix = "Bulb";
    float _bulbGlow = 2.0f;  // factor on the bulbs' emission
    float _bulbSwell = 1.6f;  // factor on their size
    engine::Ref<Field> _litField;  // the field whose bulbs glow, or none
    std::vector<LitMaterial> _litMaterials;
    std::vector<SwollenBulb> _swollenBulbs;
};
