#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentList.h"
#include "engine/render/Material.h"
#include "engine/render/MeshDesc.h"

namespace engine {

class World;

// Draws a procedural mesh at its object's placement with a material. Switched-off renderers
// (enabled = false) are skipped by the drawing code; the object stays active.
class Renderer : public Component {
public:
    Renderer();

    const MeshDesc& Mesh() const { return _mesh; }
    void SetMesh(const MeshDesc& mesh) { _mesh = mesh; }
    // The material this renderer draws with; several renderers may share one.
    const std::shared_ptr<Material>& SharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    // Mesh placement inside the object, so a template can offset a shape without a child object.
    glm::vec3 MeshOffset() const { return _offset; }

    void Reflect(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

    // Renderers that are enabled on active objects, in the order they were enabled.
    static const std::vector<Renderer*>& Visible(World& world);

private:
    ComponentList<Renderer>::Place _visible;
    MeshDesc _mesh;
    glm::vec3 _offset{0.0f};
    std::shared_ptr<Material> _material;
};

}  // namespace engine
