#pragma once

#include <glm/vec3.hpp>

namespace engine {

enum class MeshShape { Box, Cylinder, Sphere, Capsule, Torus, Plane };

// A procedural mesh as a template describes it. Sizes are in the object's local units.
struct MeshDesc {
    MeshShape shape = MeshShape::Box;
    glm::vec3 size{1.0f, 1.0f, 1.0f};  // Box extents; Cylinder/Capsule: x = diameter, y = height
    int segments = 12;                  // Round shapes: faces around the axis
    float tubeRadius = 0.1f;            // Torus: radius of the tube; size.x is the ring diameter
    float arcDegrees = 360.0f;          // Torus: how much of the ring is built
    bool operator==(const MeshDesc&) const = default;
};

}  // namespace engine
