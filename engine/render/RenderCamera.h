#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct RenderCamera {
    glm::mat4 view{1.0f};  // world to camera, camera looking down -Z
    glm::mat4 projection{1.0f};  // camera to GL clip space
    glm::vec3 position{0.0f};  // world position, for fog distances
};

}  // namespace engine
