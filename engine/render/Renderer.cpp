/*
 * Keeps a per-world list of enabled renderers and lets a renderer's mesh and colours be read or
 * edited through a FieldVisitor. Enabling appends to the list, disabling puts a null in the
 * renderer's slot, and Visible closes those gaps before handing the list out. Each listed renderer
 * remembers its own slot, so the list and the stored indices must change together.
 */
#include "engine/render/Renderer.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/World.h"

namespace engine {
namespace {
constexpr std::array<std::string_view, 6> ShapeNames = {"Box",     "Cylinder", "Sphere",
                                                        "Capsule", "Torus",    "Plane"};
// In the order enabled; a renderer switched off leaves a null hole, closed before the list is
// handed out or once holes make up half of it, so switching many off costs no scan each.
struct VisibleRenderers {
    std::vector<Renderer*> list;
    std::size_t holes = 0;
};

VisibleRenderers& VisibleList(World& world) {
    return world.Registry<VisibleRenderers>();
}
}  // namespace

// Erasing keeps the remaining renderers in order but moves them forward, so their stored indices
// are rewritten. Skipping that would make a later OnDisable clear another renderer's slot.
void Renderer::CloseHoles(World& world) {
    VisibleRenderers& visible = VisibleList(world);
    if (visible.holes == 0) return;
    std::erase(visible.list, nullptr);
    for (std::size_t i = 0; i < visible.list.size(); ++i) visible.list[i]->_visibleIndex = i;
    visible.holes = 0;
}

// The reference is to the live list: enabling or disabling a renderer while a caller walks it
// changes what the caller sees.
const std::vector<Renderer*>& Renderer::Visible(World& world) {
    CloseHoles(world);
    return VisibleList(world).list;
}

void Renderer::OnEnable() {
    VisibleRenderers& visible = VisibleList(GetWorld());
    _visibleIndex = visible.list.size();
    visible.list.push_back(this);
}

void Renderer::OnDisable() {
    VisibleRenderers& visible = VisibleList(GetWorld());
    visible.list[_visibleIndex] = nullptr;
    // With 4 slots the third hole triggers the clean-up (3 > 2); a lone renderer's hole is closed
    // at once (1 > 0).
    if (++visible.holes > visible.list.size() / 2) CloseHoles(GetWorld());
}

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
    // The colours live in the material, so the visitor works on copies that are written back
    // afterwards. An edit therefore shows on all renderers sharing this material.
    glm::vec4 color = _material->GetColor(Material::ColorProperty);
    glm::vec4 emission = _material->GetColor(Material::EmissionColorProperty);
    visitor.Color("_Color", color);
    visitor.Color("_EmissionColor", emission);
    _material->SetColor(Material::ColorProperty, color);
    _material->SetColor(Material::EmissionColorProperty, emission);
}

}  // namespace engine
