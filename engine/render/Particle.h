#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct Particle {
    glm::vec3 position{0.0f};  // world
    float size = 0.1f;  // world units across
    glm::vec4 color{1.0f};  // with alpha
    float rotation = 0.0f;  // radians: in the screen plane for sprites, about the (1,1,1) diagonal for cubes
};

}  // namespace engine
