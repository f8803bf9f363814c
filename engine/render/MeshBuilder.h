#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/render/MeshData.h"
#include "engine/render/MeshDesc.h"

namespace engine {

// Builds the flat-shaded low-poly triangle lists the procedural meshes are drawn from. Closed shapes
// come out watertight with outward normals; segment counts below 3 are raised to 3.
class MeshBuilder {
public:
    static MeshData Build(const MeshDesc& desc);
    // Rings a capsule's end caps are built with.
    static int CapRings(const MeshDesc& desc);

private:
    // A lathe profile row: ring radius and height, listed from the top of the shape down.
    using ProfileRow = glm::vec2;

    static void AddBox(MeshData& mesh, glm::vec3 size);
    static void AddPlane(MeshData& mesh, glm::vec3 size);
    static void AddLathe(MeshData& mesh, const std::vector<ProfileRow>& profile, int segments,
                         glm::vec3 scale);
    static void AddTorus(MeshData& mesh, const MeshDesc& desc);
    static std::vector<ProfileRow> SphereProfile(int rings);
    static std::vector<ProfileRow> CapsuleProfile(float radius, float height, int hemisphereRings);
    static void AddTriangle(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c);
    static void AddQuad(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d);
};

}  // namespace engine
