#pragma once

namespace engine {

// How a canvas reaches the screen. Overlay: drawn straight onto the screen, one canvas unit being
// 1 / scale factor pixels. Camera: a plane in front of a camera that fills its view. World: a
// plane placed in the scene by the canvas's transform, seen through the main camera.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// Whether a value is one of the three modes (a cast can make others).
constexpr bool IsRenderMode(RenderMode mode) {
    return mode == RenderMode::ScreenSpaceOverlay || mode == RenderMode::ScreenSpaceCamera ||
           mode == RenderMode::WorldSpace;
}

}  // namespace engine
