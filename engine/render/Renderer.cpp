#include "engine/render/Renderer.h"

#include "engine/assets/FieldVisitor.h"

namespace engine {
namespace {
constexpr std::array<std::string_view, 6> ShapeNames = {"Box", "Cylinder", "Sphere", "Capsule", "Torus", "Plane"};
std::vector<Renderer*>& VisibleList() {
    static std::vector<Renderer*> visible;
    return visible;
}
}  // namespace

const std::vector<Renderer*>& Renderer::Visible() { return VisibleList(); }

void Renderer::OnEnable() { VisibleList().push_back(this); }

void Renderer::OnDisable() { std::erase(VisibleList(), this); }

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
    glm::vec4 color = _material->GetColor(Material::ColorProperty);
    glm::vec4 emission = _material->GetColor(Material::EmissionColorProperty);
    visitor.Color("_Color", color);
    visitor.Color("_EmissionColor", emission);
    _material->SetColor(Material::ColorProperty, color);
    _material->SetColor(Material::EmissionColorProperty, emission);
}

}  // namespace engine
