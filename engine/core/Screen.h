#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// The screen in pixels, as the application sees it. The safe area is the part not covered by
// notches or rounded corners: x and y of its bottom-left corner (y up from the bottom, as the UI
// measures it), then width and height.
class Screen {
public:
    static int Width() { return s_width; }
    static int Height() { return s_height; }
    static glm::vec2 Size() { return {static_cast<float>(s_width), static_cast<float>(s_height)}; }
    static glm::vec4 SafeArea();

    static void SetSize(int width, int height);
    // Insets in pixels from each edge; all zero means the safe area is the whole screen.
    static void SetSafeAreaInsets(int top, int bottom, int left, int right);

private:
    static inline int s_width = 540;
    static inline int s_height = 960;
    static inline int s_insetTop = 0, s_insetBottom = 0, s_insetLeft = 0, s_insetRight = 0;
};

}  // namespace engine
