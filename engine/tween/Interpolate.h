#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Values between a and b for eased progress t; t may leave [0, 1] for overshooting curves.
inline float Interpolate(float a, float b, float t) {
    return a + (b - a) * t;
}
inline glm::vec3 Interpolate(glm::vec3 a, glm::vec3 b, float t) {
    return a + (b - a) * t;
}
// glm::slerp flips one end when the two lie on opposite hemispheres, so this turns the short way.
inline glm::quat Interpolate(glm::quat a, glm::quat b, float t) {
    return glm::slerp(a, b, t);
}

}  // namespace engine
