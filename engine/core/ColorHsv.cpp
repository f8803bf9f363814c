#include "engine/core/ColorHsv.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// A hue of exactly 1 (or a little below 0) lands in sector 6 (or -1); both wrap onto the circle.
int SectorIndex(float sectorStart) {
    float wrapped = std::fmod(sectorStart, 6.0f);
    if (wrapped < 0.0f) wrapped += 6.0f;
    if (!(wrapped >= 0.0f && wrapped < 6.0f)) return 0;
    return static_cast<int>(wrapped);
}
}  // namespace

glm::vec3 RgbToHsv(glm::vec3 rgb) {
    const float largest = std::max({rgb.r, rgb.g, rgb.b});
    const float smallest = std::min({rgb.r, rgb.g, rgb.b});
    const float range = largest - smallest;
    if (largest == 0.0f) return {0.0f, 0.0f, 0.0f};
    if (range == 0.0f) return {0.0f, 0.0f, largest};

    float sector = 0.0f;
    if (largest == rgb.r) {
        sector = (rgb.g - rgb.b) / range;
    } else if (largest == rgb.g) {
        sector = 2.0f + (rgb.b - rgb.r) / range;
    } else {
        sector = 4.0f + (rgb.r - rgb.g) / range;
    }
    float hue = sector / 6.0f;
    if (hue < 0.0f) hue += 1.0f;
    // A hue a hair below 0 rounds to exactly 1 when lifted; that is the same point of the circle.
    if (hue >= 1.0f) hue -= 1.0f;
    return {hue, range / largest, largest};
}

glm::vec3 HsvToRgb(glm::vec3 hsv) {
    const float hue = hsv.x;
    const float saturation = hsv.y;
    const float value = hsv.z;
    const float scaled = hue * 6.0f;
    const float sectorStart = std::floor(scaled);
    const float f = scaled - sectorStart;
    const float p = value * (1.0f - saturation);
    const float q = value * (1.0f - saturation * f);
    const float t = value * (1.0f - saturation * (1.0f - f));
    switch (SectorIndex(sectorStart)) {
        case 0:
            return {value, t, p};
        case 1:
            return {q, value, p};
        case 2:
            return {p, value, t};
        case 3:
            return {p, q, value};
        case 4:
            return {t, p, value};
        default:
            return {value, p, q};
    }
}

}  // namespace engine
