/*
 * Walks the direct children once, writing a colour and a scaled emission to each renderer's shared
 * material and turning the hue a step after each child.
 */
#include "wheel/GondolaColorSetter.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/ColorHsv.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "util/MiscUtil.h"

int GondolaColorSetter::MaterialColorHash() {
    static const int id = engine::Material::PropertyToId(engine::Material::ColorProperty);
    return id;
}

int GondolaColorSetter::MaterialEmissionColorHash() {
    static const int id = engine::Material::PropertyToId(engine::Material::EmissionColorProperty);
    return id;
}

void GondolaColorSetter::Reflect(engine::FieldVisitor& visitor) {
    visitor.Color("_startColor", _startColor, {.required = true});
    visitor.Field("_colorCycle", _colorCycle, {.min = 1, .unit = "children"});
    visitor.Field("_emissionRate", _emissionRate, {.min = 0});
}

void GondolaColorSetter::ApplyColors() {
    glm::vec4 color = _startColor;
    for (engine::Transform* child : GetTransform().Children()) {
        if (engine::Renderer* renderer = child->Object().GetComponent<engine::Renderer>()) {
            glm::vec3 hsv = engine::RgbToHsv(glm::vec3(color));
            // Brightness alone is scaled, so the emission keeps the colour's hue.
            hsv.z *= _emissionRate;
            engine::Material& material = *renderer->SharedMaterial();
            material.SetColor(MaterialColorHash(), color);
            material.SetColor(MaterialEmissionColorHash(), glm::vec4(engine::HsvToRgb(hsv), 1.0f));
        }
        // Outside the renderer test, so a child without a renderer still uses up a step. With a
        // cycle of 24 each step is -1/24 of a turn, 15 degrees; the minimum of 1 in Reflect keeps
        // the divisor from being zero.
        color = MiscUtil::ShiftHue(color, -1.0f / static_cast<float>(_colorCycle));
    }
}
