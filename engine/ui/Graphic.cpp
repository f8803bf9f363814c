/*
 * Works out the colour a graphic is drawn in from its own colour and the current state look, and
 * hands the fields common to graphics to a visitor.
 */
#include "engine/ui/Graphic.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::SetStateTint(glm::vec4 tint, float desaturation) {
    _stateTint = tint;
    // Outside 0..1 the mix in WithStateLook would overshoot the colour or its grey; the tint is
    // stored unclamped.
    _stateDesaturation = glm::clamp(desaturation, 0.0f, 1.0f);
}

glm::vec4 Graphic::WithStateLook(glm::vec4 color) const {
    glm::vec3 rgb(color);
    // Rec. 601 luma: the grey a desaturated colour fades to keeps its brightness.
    float grey = glm::dot(rgb, glm::vec3(0.299f, 0.587f, 0.114f));
    // Pure red at desaturation 0.5 becomes about (0.65, 0.15, 0.15); alpha is changed by the tint
    // alone.
    rgb = glm::mix(rgb, glm::vec3(grey), _stateDesaturation);
    return glm::vec4(rgb, color.a) * _stateTint;
}

RectTransform* Graphic::GetRectTransform() const {
    return Object().GetComponent<RectTransform>();
}

void Graphic::ReflectGraphic(FieldVisitor& visitor) {
    visitor.Color("color", _color);
    visitor.Field("raycastTarget", _raycastTarget);
}

}  // namespace engine
