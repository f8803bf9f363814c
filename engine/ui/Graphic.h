#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

// Something a canvas draws in its object's rect. Graphics that are raycast targets catch the
// pointer: a press lands on the topmost one under it, whether or not a button is behind it.
class Graphic : public Component {
public:
    glm::vec4 Color() const { return _color; }
    void SetColor(glm::vec4 color) { _color = color; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    // A button's state look over the graphic's own colour: the colour is first moved towards
    // its grey (desaturation 0..1), then multiplied by the tint.
    void SetStateTint(glm::vec4 tint, float desaturation);
    // The colour the graphic is drawn with, state look included.
    glm::vec4 DrawColor() const { return WithStateLook(_color); }
    // Any other colour of the graphic (an outline) under the same state look.
    glm::vec4 WithStateLook(glm::vec4 color) const;

    RectTransform* GetRectTransform() const;

protected:
    explicit Graphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}
    void ReflectGraphic(FieldVisitor& visitor);

    glm::vec4 _color{1.0f};

private:
    bool _raycastTarget;
    glm::vec4 _stateTint{1.0f};
    float _stateDesaturation = 0.0f;
};

}  // namespace engine
