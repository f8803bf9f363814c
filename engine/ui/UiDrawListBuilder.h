#pragma once

#include "engine/ui/UiDrawList.h"

namespace engine {

class Canvas;

// Lays out a canvas's graphics in screen pixels, back to front. Screen-space canvases map through
// their placement over the screen; world-space canvases are projected through the main camera,
// and parts of them behind the camera are left out.
class UiDrawListBuilder {
public:
    static void AppendCanvas(Canvas& canvas, UiDrawList& list);
    // Segments per quarter circle that keep a rounded corner of this radius (pixels) within a
    // quarter pixel of the true arc; 0 for a corner too small to see.
    static int CornerSegments(float radiusPixels);
};

}  // namespace engine
