#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

enum class ColliderShape { Sphere, Box };

// One collision primitive of a body, placed in the body's own frame: relative to its origin, not to its
// centre of mass. Its volume is its share of the body's mass.
struct ColliderDesc {
    ColliderShape shape = ColliderShape::Sphere;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};  // multiplies the sizes below; a sphere takes its largest axis
    float radius = 0.5f;  // sphere, before scale
    glm::vec3 size{1.0f};  // box edge lengths, before scale
};

}  // namespace engine
