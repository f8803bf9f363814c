#pragma once

#include <glm/vec3.hpp>

namespace engine {

// Hexcone HSV. Hue is a fraction of a full turn in [0, 1), 0 for greys; saturation and value follow
// the largest channel, so colours brighter than 1 (HDR emission) keep their value.
glm::vec3 RgbToHsv(glm::vec3 rgb);

// The inverse of RgbToHsv. Channels are not clamped: a value above 1 gives channels above 1.
glm::vec3 HsvToRgb(glm::vec3 hsv);

}  // namespace engine
