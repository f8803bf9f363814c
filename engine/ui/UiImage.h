#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

// A filled rectangle with rounded corners and an optional outline drawn just inside its edge.
// Lengths are canvas units, so they scale with the canvas like everything else on it.
class UiImage : public Graphic {
public:
    UiImage() : Graphic(true) {}

    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = radius; }
    // Zero width means no outline.
    float OutlineWidth() const { return _outlineWidth; }
    glm::vec4 OutlineColor() const { return _outlineColor; }
    void SetOutline(float width, glm::vec4 color);

    void Reflect(FieldVisitor& visitor) override;

private:
    float _cornerRadius = 0.0f;
    float _outlineWidth = 0.0f;
    glm::vec4 _outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace engine
