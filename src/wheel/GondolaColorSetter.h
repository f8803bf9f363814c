#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

// Design-time tool: colours a row of child objects along the hue gradation new gondolas follow.
class GondolaColorSetter : public engine::Component {
public:
    static int MaterialColorHash();
    static int MaterialEmissionColorHash();

    void Reflect(engine::FieldVisitor& visitor) override;

    // Each direct child's renderer, in sibling order, gets the next colour on its shared material, so
    // every object drawing with that material changes too.
    void ApplyColors();

private:
    glm::vec4 _startColor{1.0f};
    int _colorCycle = 24;  // children per full turn of the hue circle
    float _emissionRate = 0.4f;  // factor on the colour's brightness for its emission
};
