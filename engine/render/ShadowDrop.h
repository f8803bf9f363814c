#pragma once

#include <glm/vec3.hpp>

namespace engine {

// One soft round shadow lying flat on the ground: a dark disc fading out towards its rim.
struct ShadowDrop {
    glm::vec3 center{0.0f};  // on the ground, world units
    float diameter = 1.0f;  // world units
    float opacity = 0.3f;  // darkness at the centre, 0..1
    float softness = 0.6f;  // fraction of the radius over which it fades out
};

}  // namespace engine
