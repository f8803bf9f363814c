#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Where a body's own origin is and how it is turned, in world space.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    // alpha 0 gives `from`, 1 gives `to`; rotation takes the shorter way.
    static Pose Interpolate(const Pose& from, const Pose& to, float alpha) {
        return Pose{glm::mix(from.position, to.position, alpha),
                    glm::slerp(from.rotation, to.rotation, alpha)};
    }
};

}  // namespace engine
