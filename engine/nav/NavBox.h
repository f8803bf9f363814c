#pragma once

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// An oriented box: used both as solid walkable geometry and as a volume that is cut out of the mesh.
struct NavBox {
    glm::vec3 center{0.0f};
    // Full edge lengths along the box's local axes.
    glm::vec3 size{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    // Corner i has its local x, y, z at +half size where bit 0, 1, 2 of i is set, -half otherwise.
    std::array<glm::vec3, 8> Corners() const {
        std::array<glm::vec3, 8> corners;
        const glm::vec3 half = size * 0.5f;
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                  (i & 4) ? half.z : -half.z};
            corners[i] = center + rotation * local;
        }
        return corners;
    }
};

}  // namespace engine
