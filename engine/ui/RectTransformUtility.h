#pragma once

#include <glm/vec2.hpp>
#include <optional>

namespace engine {

class Camera;
class RectTransform;

// Conversions between screen pixels (origin top-left, y down, as pointer positions come) and the
// local space of a UI rect (origin at its pivot, y up, canvas units). The rect's canvas decides how
// the screen is reached: an overlay canvas maps screen points straight onto itself and ignores the
// camera; a camera-mode canvas is seen through the given camera, or its own when none is given; a
// world-space canvas is a plane in the scene, seen through the given camera or the main one. A
// rect under no canvas is seen through the given camera, or not at all.
class RectTransformUtility {
public:
    // The point of the rect's plane under the screen point. None when the ray through the point
    // misses the plane (parallel to it, or the plane is behind the camera). The rect's canvas must
    // have one of the three render modes.
    static std::optional<glm::vec2> ScreenPointToLocalPointInRectangle(RectTransform& rect,
                                                                       glm::vec2 screenPoint,
                                                                       const Camera* camera);
    static bool RectangleContainsScreenPoint(RectTransform& rect, glm::vec2 screenPoint,
                                             const Camera* camera);
};

}  // namespace engine
