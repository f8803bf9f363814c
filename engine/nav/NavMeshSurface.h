#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class NavMeshBuilder;

enum class NavSurfaceShape { Plane, Box };

// Walkable ground for the navigation mesh: a flat rectangle or the top of a solid box, placed by the
// object's transform. Read only when the mesh is built (NavSystem::Rebuild); moving it later changes
// nothing until the next build.
class NavMeshSurface : public Component {
public:
    NavSurfaceShape Shape() const { return _shape; }
    void SetShape(NavSurfaceShape shape) { _shape = shape; }
    // Local units; a plane uses x and z.
    glm::vec3 Size() const { return _size; }
    void SetSize(glm::vec3 size) { _size = size; }
    // Local units, from the object's origin.
    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 center) { _center = center; }

    void AddTo(NavMeshBuilder& builder) const;
    void Reflect(FieldVisitor& visitor) override;

private:
    NavSurfaceShape _shape = NavSurfaceShape::Plane;
    glm::vec3 _size{10.0f, 1.0f, 10.0f};
    glm::vec3 _center{0.0f};
};

}  // namespace engine
