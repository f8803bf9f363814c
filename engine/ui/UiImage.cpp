/*
 * Stores an image's outline and shows its fields to a visitor, ReflectGraphic's first, then the
 * corner radius and outline, whose lengths are declared with a minimum of zero.
 */
#include "engine/ui/UiImage.h"

#include "engine/assets/FieldVisitor.h"

namespace engine {

void UiImage::SetOutline(float width, glm::vec4 color) {
    _outlineWidth = width;
    _outlineColor = color;
}

void UiImage::Reflect(FieldVisitor& visitor) {
    ReflectGraphic(visitor);
    visitor.Field("cornerRadius", _cornerRadius, {.min = 0, .unit = "canvas units"});
    visitor.Field("outlineWidth", _outlineWidth, {.min = 0, .unit = "canvas units"});
    visitor.Color("outlineColor", _outlineColor);
}

}  // namespace engine
