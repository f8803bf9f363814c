#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace engine {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

// A flat-shaded triangle list on the CPU: every three vertices are one counter-clockwise triangle and
// carry its face normal, so no vertex is shared between faces.
struct MeshData {
    std::vector<MeshVertex> vertices;
    int TriangleCount() const { return static_cast<int>(vertices.size() / 3); }
};

}  // namespace engine
