#include "engine/core/Screen.h"

#include <algorithm>

namespace engine {

glm::vec4 Screen::SafeArea() {
    float width = std::max(0, s_width - s_insetLeft - s_insetRight);
    float height = std::max(0, s_height - s_insetTop - s_insetBottom);
    return {static_cast<float>(s_insetLeft), static_cast<float>(s_insetBottom), width, height};
}

void Screen::SetSize(int width, int height) {
    s_width = std::max(1, width);
    s_height = std::max(1, height);
}

void Screen::SetSafeAreaInsets(int top, int bottom, int left, int right) {
    s_insetTop = std::max(0, top);
    s_insetBottom = std::max(0, bottom);
    s_insetLeft = std::max(0, left);
    s_insetRight = std::max(0, right);
}

}  // namespace engine
