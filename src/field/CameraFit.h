#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <span>

// A part of the screen in normalised device coordinates (-1 bottom/left, +1 top/right).
struct ScreenBand {
    float bottom = -1.0f, top = 1.0f;
    float left = -1.0f, right = 1.0f;
};

// Where a perspective camera of fixed rotation must stand so that a subject fills a band of the
// screen: the subject's highest point on the band's top, its lowest on the band's bottom, and, where
// it is too wide for the band's sides at that distance, moved back until it fits them too. The height
// that leaves free goes `spareBelow` (0 to 1) below the subject and the rest above it: 1 keeps its top
// on the band's top. The camera moves only in its own up/forward plane from `start`, so the framing's
// sideways placement stays the designer's. `verticalFovDegrees` and `aspect` (width over height) are the
// camera's. None when the subject cannot be fitted (a band of no height, or a subject behind the camera).
std::optional<glm::vec3> FitCameraToBand(glm::vec3 start, glm::quat rotation, float verticalFovDegrees,
                                         float aspect, std::span<const glm::vec3> subject, ScreenBand band,
                                         float spareBelow = 1.0f);
