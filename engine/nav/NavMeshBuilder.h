#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>

#include "engine/nav/NavBox.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSettings.h"

namespace engine {

// Collects walkable ground and obstacles, then builds a NavMesh with Recast (one tile).
class NavMeshBuilder {
public:
    explicit NavMeshBuilder(NavMeshSettings settings = {}) : _settings(settings) {}

    // Walkable ground as an indexed triangle list (three indices per triangle, into `vertices`).
    void AddTriangles(std::span<const glm::vec3> vertices, std::span<const int> indices);
    // A flat rectangle of `size` (local X by local Z) centred on `center`, facing local +Y.
    void AddPlane(glm::vec3 center, glm::vec2 size, glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // A solid box: its top is walkable if flat enough, its sides are walls.
    void AddBox(const NavBox& box);
    // A volume in which nothing is walkable, even ground that lies inside it. The volume is cut as its
    // footprint seen from above, between its lowest and highest corner.
    void AddObstacle(const NavBox& box);

    const NavGeometry& Geometry() const { return _geometry; }
    const NavMeshSettings& Settings() const { return _settings; }

    // Fingerprint of the settings and all input; a baked mesh with another hash is stale.
    std::uint64_t InputHash() const;

    NavMeshResult Build() const;

private:
    NavMeshSettings _settings;
    NavGeometry _geometry;
};

}  // namespace engine
