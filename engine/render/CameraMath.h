#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// A point projected to the screen. Screen pixels have their origin at the top-left corner with y
// growing downwards, the same frame as SDL mouse coordinates.
struct ScreenPoint {
    glm::vec2 position{0.0f};
    float depth = 0.0f;  // distance in front of the camera along its view axis, in world units
    bool behindCamera = false;
};

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f};  // unit length
    glm::vec3 PointAt(float distance) const { return origin + direction * distance; }
};

// Camera projections without any GL: the view matrix maps world to camera space (camera looking down
// -Z), the projection maps camera space to GL clip space (depth -1..1).
class CameraMath {
public:
    static glm::mat4 Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
    static ScreenPoint WorldToScreen(glm::vec3 point, const glm::mat4& view, const glm::mat4& projection,
                                     glm::vec2 viewportSize);
    // The ray starts on the near plane and runs through the screen point into the scene.
    static Ray ScreenToRay(glm::vec2 screenPoint, const glm::mat4& view, const glm::mat4& projection,
                           glm::vec2 viewportSize);
};

}  // namespace engine
