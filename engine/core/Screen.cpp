/*
 * Keeps the screen's size, density and insets in range as they are set, so SafeArea can derive its
 * rectangle from them.
 */
#include "engine/core/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::vec4 Screen::SafeArea() const {
    // Insets wider than the screen give 0, not a negative width: 540 wide with 300 on each side is
    // -60 before the clamp.
    float width = std::max(0, _width - _insetLeft - _insetRight);
    float height = std::max(0, _height - _insetTop - _insetBottom);
    return {static_cast<float>(_insetLeft), static_cast<float>(_insetBottom), width, height};
}

void Screen::SetSize(int width, int height) {
    _width = std::max(1, width);
    _height = std::max(1, height);
}

void Screen::SetPixelsPerPoint(float pixelsPerPoint) {
    _pixelsPerPoint = std::isfinite(pixelsPerPoint) && pixelsPerPoint > 0.0f ? pixelsPerPoint : 1.0f;
}

void Screen::SetSafeAreaInsets(int top, int bottom, int left, int right) {
    _insetTop = std::max(0, top);
    _insetBottom = std::max(0, bottom);
    _insetLeft = std::max(0, left);
    _insetRight = std::max(0, right);
}

}  // namespace engine
