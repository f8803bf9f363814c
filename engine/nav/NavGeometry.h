#pragma once

#include <vector>

#include "engine/nav/NavBox.h"

namespace engine {

// What a navmesh is built from, in world space. Triangles whose right-hand normal points up (counter-
// clockwise seen from above) and that are no steeper than the agent's slope are walkable ground; the
// rest are walls. Obstacles are not geometry: every walkable surface inside one is cut out.
struct NavGeometry {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;  // three vertex indices per triangle
    std::vector<NavBox> obstacles;
};

}  // namespace engine
