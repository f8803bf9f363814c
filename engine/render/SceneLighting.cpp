/*
 * Supplies the light, sky and fog values a scene is drawn with, and exposes them for editing
 * through a FieldVisitor. Of looks for a SceneLighting in the scene and falls back to one shared
 * set of defaults.
 */
#include "engine/render/SceneLighting.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
// The visitor's colour call takes four components, so an alpha of 1 is added going in and whatever
// alpha comes back is dropped.
void RgbField(FieldVisitor& visitor, std::string_view name, glm::vec3& rgb) {
    glm::vec4 color(rgb, 1.0f);
    visitor.Color(name, color);
    rgb = glm::vec3(color);
}
}  // namespace

// Returns a reference, not a copy: it points into the component when one is found, so it must not
// be kept beyond that component's life.
const RenderEnvironment& SceneLighting::Of(const Scene& scene) {
    static const RenderEnvironment defaults;
    auto* lighting = scene.FindObjectOfType<SceneLighting>();
    return lighting ? lighting->_environment : defaults;
}

void SceneLighting::Reflect(FieldVisitor& visitor) {
    visitor.Field("lightDirection", _environment.lightDirection);
    RgbField(visitor, "lightColor", _environment.lightColor);
    RgbField(visitor, "skyAmbient", _environment.skyAmbient);
    RgbField(visitor, "groundAmbient", _environment.groundAmbient);
    RgbField(visitor, "skyTop", _environment.skyTop);
    RgbField(visitor, "skyBottom", _environment.skyBottom);
    RgbField(visitor, "fogColor", _environment.fogColor);
    visitor.Field("fogStart", _environment.fogStart, {.min = 0, .unit = "units"});
    visitor.Field("fogEnd", _environment.fogEnd, {.min = 0, .unit = "units"});
}

}  // namespace engine
