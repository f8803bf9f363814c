#pragma once

#include <glm/vec3.hpp>

namespace engine {

// The light, sky and fog a frame is drawn in. Colours are display RGB in 0..1; the defaults are a
// bright afternoon.
struct RenderEnvironment {
    glm::vec3 lightDirection{-0.35f, -1.0f, -0.45f};  // the way the sunlight travels; need not be unit
    glm::vec3 lightColor{0.62f, 0.58f, 0.52f};
    // Hemisphere ambient: faces turned up get the sky's, faces turned down the ground's.
    glm::vec3 skyAmbient{0.60f, 0.64f, 0.72f};
    glm::vec3 groundAmbient{0.46f, 0.42f, 0.40f};
    glm::vec3 skyTop{0.33f, 0.60f, 0.93f};
    glm::vec3 skyBottom{0.78f, 0.89f, 0.98f};
    glm::vec3 fogColor{0.78f, 0.89f, 0.98f};
    float fogStart = 30.0f;  // world units from the camera where fog begins
    float fogEnd = 120.0f;  // where it hides everything
};

}  // namespace engine
