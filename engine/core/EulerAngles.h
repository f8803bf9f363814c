#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Euler angles in degrees as scene files write them: applied about Z, then X, then Y.
glm::quat QuaternionFromEulerDegrees(glm::vec3 degrees);
glm::quat AngleAxisDegrees(float degrees, glm::vec3 axis);

}  // namespace engine
