/*
 * Builds glm rotations from degrees; in a product of quaternions the rightmost one turns first.
 */
#include "engine/core/EulerAngles.h"

namespace engine {

// The axis must have unit length.
glm::quat AngleAxisDegrees(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

glm::quat QuaternionFromEulerDegrees(glm::vec3 degrees) {
    return AngleAxisDegrees(degrees.y, {0, 1, 0}) * AngleAxisDegrees(degrees.x, {1, 0, 0}) *
           AngleAxisDegrees(degrees.z, {0, 0, 1});
}

}  // namespace engine
