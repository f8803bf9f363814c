#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class NavMeshBuilder;

// A box volume, placed by the object's transform, in which nothing is walkable: the wheel's legs,
// fences, booths. Read only when the mesh is built (NavSystem::Rebuild). An obstacle on an inactive
// object is left out unless it asks to be kept: a ride that is shown later (a field the game expands
// to) keeps its ground cut from the start, so one bake serves the whole game and walkers never have
// to be moved off ground that turned solid under them.
class NavMeshObstacle : public Component {
public:
    // Local units.
    glm::vec3 Size() const { return _size; }
    void SetSize(glm::vec3 size) { _size = size; }
    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 center) { _center = center; }
    bool IncludeWhileInactive() const { return _includeWhileInactive; }
    void SetIncludeWhileInactive(bool include) { _includeWhileInactive = include; }

    void AddTo(NavMeshBuilder& builder) const;
    void Reflect(FieldVisitor& visitor) override;

private:
    glm::vec3 _size{1.0f};
    glm::vec3 _center{0.0f};
    bool _includeWhileInactive = false;
};

}  // namespace engine
