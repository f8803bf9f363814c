#pragma once

#include <glm/vec3.hpp>

namespace engine {

enum class MeshShape { Box, Cylinder, Sphere, Capsule, Torus, Plane };

// A procedural mesh as a template describes it, centred on the origin. Sizes are in the object's local
// units. Cylinder and Capsule stand on the Y axis, the Torus ring lies in the XY plane around Z, the
// Plane lies in XZ facing +Y.
struct MeshDesc {
    MeshShape shape = MeshShape::Box;
    // Box/Sphere: extents; Plane: x and z; Cylinder/Capsule: x = diameter, y = full height;
    // Torus: x = ring diameter through the tube's centre.
    glm::vec3 size{1.0f, 1.0f, 1.0f};
    int segments = 12;  // Round shapes: faces around the axis; Torus: along the built arc
    int tubeSegments = 6;  // Torus: faces around the tube
    int capRings =
        0;  // Capsule: rings from each pole to the middle; 0: a quarter of the segments, at least 2
    float tubeRadius = 0.1f;  // Torus
    float arcDegrees = 360.0f;  // Torus: how much of the ring is built, from +X towards +Y
    bool operator==(const MeshDesc&) const = default;
};

}  // namespace engine
