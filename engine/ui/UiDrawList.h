#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <variant>
#include <vector>

#include "engine/ui/TextAlignment.h"

namespace engine {

// A filled convex outline in screen pixels (top-left origin, y down), wound clockwise on screen.
// The outline path, when there is one, runs inside the fill's edge by half its width.
struct UiShapeItem {
    std::vector<glm::vec2> fill;
    glm::vec4 fillColor{1.0f};
    std::vector<glm::vec2> outline;
    glm::vec4 outlineColor{0.0f};
    float outlineWidth = 0.0f;  // pixels
};

// A text laid out in a screen-aligned box, in screen pixels.
struct UiTextItem {
    std::string text;
    glm::vec2 boxMin{0.0f};
    glm::vec2 boxMax{0.0f};
    float pixelSize = 0.0f;  // line height on screen, all scaling included
    // The size the glyphs should be rasterised at: the line height at the canvas's own scale,
    // without the element's scale animations, so a punching label does not ask for new glyphs
    // every frame.
    float bakeSize = 0.0f;
    glm::vec4 color{1.0f};
    HorizontalAlignment horizontal = HorizontalAlignment::Center;
    VerticalAlignment vertical = VerticalAlignment::Middle;
    bool bold = false;
    // Drawn around the glyphs before them; its alpha already carries the label's.
    float outlineWidth = 0.0f;  // pixels
    glm::vec4 outlineColor{0.0f};
};

using UiDrawItem = std::variant<UiShapeItem, UiTextItem>;

// Everything the UI draws in a frame, back to front.
struct UiDrawList {
    std::vector<UiDrawItem> items;
};

}  // namespace engine
