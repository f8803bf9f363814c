/*
 * Keeps enabled renderers in a list held by their world and exposes mesh, offset and colours to a
 * field visitor. OnEnable and OnDisable must work on the same place handle, since removal is done
 * through it alone.
 */
#include "engine/render/Renderer.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/World.h"

namespace engine {
namespace {
constexpr std::array<std::string_view, 6> ShapeNames = {"Box",     "Cylinder", "Sphere",
                                                        "Capsule", "Torus",    "Plane"};
ComponentList<Renderer>& VisibleList(World& world) {
    return world.Registry<ComponentList<Renderer>>();
}
}  // namespace

const std::vector<Renderer*>& Renderer::Visible(World& world) {
    return VisibleList(world).Items();
}

void Renderer::OnEnable() {
    VisibleList(GetWorld()).Add(*this, _visible);
}

void Renderer::OnDisable() {
    VisibleList(GetWorld()).Remove(_visible);
}

// Each renderer starts with a white, non-glowing material of its own, so recolouring it affects no
// other until a material is shared.
Renderer::Renderer() : _material(std::make_shared<Material>()) {
    _material->SetColor(Material::ColorProperty, glm::vec4(1.0f));
    _material->SetColor(Material::EmissionColorProperty, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

void Renderer::Reflect(FieldVisitor& visitor) {
    visitor.Enum("shape", _mesh.shape, ShapeNames);
    visitor.Field("size", _mesh.size);
    visitor.Field("segments", _mesh.segments, {.min = 3, .max = 128});
    visitor.Field("tubeSegments", _mesh.tubeSegments, {.min = 3, .max = 64});
    visitor.Field("tubeRadius", _mesh.tubeRadius, {.min = 0});
    visitor.Field("arcDegrees", _mesh.arcDegrees, {.min = 0, .max = 360});
    visitor.Field("offset", _offset);
    // The colours live in the material, so they are copied out, offered to the visitor and written
    // back. If the material is shared, a changed colour shows on every renderer using it.
    glm::vec4 color = _material->GetColor(Material::ColorProperty);
    glm::vec4 emission = _material->GetColor(Material::EmissionColorProperty);
    visitor.Color("_Color", color);
    visitor.Color("_EmissionColor", emission);
    _material->SetColor(Material::ColorProperty, color);
    _material->SetColor(Material::EmissionColorProperty, emission);
}

}  // namespace engine
