#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class NavMeshBuilder;

// A box volume, placed by the object's transform, in which nothing is walkable: the wheel's legs,
// fences, booths. Read only when the mesh is built (NavSystem::Rebuild).
class NavMeshObstacle : public Component {
public:
    // Local units.
    glm::vec3 Size() const { return _size; }
    void SetSize(glm::vec3 size) { _size = size; }
    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 center) { _center = center; }

    void AddTo(NavMeshBuilder& builder) const;
    void Reflect(FieldVisitor& visitor) override;

private:
    glm::vec3 _size{1.0f};
    glm::vec3 _center{0.0f};
};

}  // namespace engine
