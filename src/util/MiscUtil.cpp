/*
 * Implements the easing, hue and wrapping helpers as pure functions of their arguments.
 */
#include "util/MiscUtil.h"

#include <algorithm>

#include "engine/core/ColorHsv.h"

float MiscUtil::Gradually(float time, float coefficient, float baseTime, float from, float to) {
    const float c = std::clamp(coefficient, 0.0f, 1.0f);
    // With coefficient 0.5 and baseTime 1, a time of 2 keeps 0.25, so going from 0 to 8 returns 6.
    const float kept = std::clamp(std::pow(1.0f - c, time / baseTime), 0.0f, 1.0f);
    return to + (from - to) * kept;
}

glm::vec4 MiscUtil::ShiftHue(glm::vec4 color, float shiftRate) {
    glm::vec3 hsv = engine::RgbToHsv(glm::vec3(color));
    hsv.x = Mod01(hsv.x + shiftRate);
    return glm::vec4(engine::HsvToRgb(hsv), 1.0f);
}

float MiscUtil::Mod01(float value) {
    // fmod keeps the sign of its dividend: -0.25 stays -0.25, plus 1 is 0.75.
    return std::fmod(std::fmod(value, 1.0f) + 1.0f, 1.0f);
}

float MiscUtil::UnsignedDegrees(float degrees) {
    return std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f);
}
