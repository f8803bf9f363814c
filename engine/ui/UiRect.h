#pragma once

#include <glm/vec2.hpp>

namespace engine {

// An axis-aligned rectangle in a UI element's coordinates: y grows upwards, so min is the
// bottom-left corner.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    // Edges count as inside.
    bool Contains(glm::vec2 point) const {
        glm::vec2 max = Max();
        return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
    }
    // A point given in fractions of the rectangle (0,0 bottom-left, 1,1 top-right).
    glm::vec2 PointAt(glm::vec2 fraction) const { return min + size * fraction; }
};

}  // namespace engine
