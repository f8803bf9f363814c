/*
 * Stores a text graphic's alignment and outline and exposes its settings to a field visitor, the
 * shared graphic fields first.
 */
#include "engine/ui/Text.h"

#include <array>
#include <string_view>

#include "engine/assets/FieldVisitor.h"

namespace engine {
namespace {
// These strings are what the visitor is given for the alignment, so renaming one changes the name
// it works with.
constexpr std::array<std::string_view, 3> HorizontalNames = {"Left", "Center", "Right"};
constexpr std::array<std::string_view, 3> VerticalNames = {"Top", "Middle", "Bottom"};
}  // namespace

void Text::SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
    _horizontal = horizontal;
    _vertical = vertical;
}

// Width is in canvas units and is stored as given; the minimum of 0 is passed to the visitor in
// Reflect and is not applied here.
void Text::SetOutline(float width, glm::vec4 color) {
    _outlineWidth = width;
    _outlineColor = color;
}

void Text::Reflect(FieldVisitor& visitor) {
    ReflectGraphic(visitor);
    visitor.Field("text", _text);
    visitor.Field("fontSize", _fontSize, {.min = 0, .unit = "canvas units"});
    visitor.Field("bold", _bold);
    visitor.Enum("horizontalAlignment", _horizontal, HorizontalNames);
    visitor.Enum("verticalAlignment", _vertical, VerticalNames);
    visitor.Field("outlineWidth", _outlineWidth, {.min = 0, .unit = "canvas units"});
    visitor.Color("outlineColor", _outlineColor);
}

}  // namespace engine
