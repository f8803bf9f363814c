#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// The screen in pixels, as the application sees it for one world. The safe area is the part not covered by
// notches or rounded corners: x and y of its bottom-left corner (y up from the bottom, as the UI
// measures it), then width and height.
class Screen {
public:
    int Width() const { return _width; }
    int Height() const { return _height; }
    glm::vec2 Size() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }
    glm::vec4 SafeArea() const;
    // Pixels per point: a CSS pixel in a browser, a window coordinate on the desktop. More than 1 on
    // high-density screens, where a size meant for the eye is a number of points, not of pixels.
    float PixelsPerPoint() const { return _pixelsPerPoint; }

    void SetSize(int width, int height);
    // Not positive or not finite keeps one pixel per point.
    void SetPixelsPerPoint(float pixelsPerPoint);
    // Insets in pixels from each edge; all zero means the safe area is the whole screen.
    void SetSafeAreaInsets(int top, int bottom, int left, int right);

private:
    int _width = 540;
    int _height = 960;
    int _insetTop = 0, _insetBottom = 0, _insetLeft = 0, _insetRight = 0;
    float _pixelsPerPoint = 1.0f;
};

}  // namespace engine
