#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/UiDrawList.h"

namespace engine {

// Puts a frame's UI onto the current framebuffer. The layout is done; this only paints.
class CanvasRenderer {
public:
    virtual ~CanvasRenderer() = default;
    virtual void Draw(const UiDrawList& list, glm::vec2 screenSize) = 0;
};

}  // namespace engine
