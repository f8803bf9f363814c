/*
 * Reduces the interactable and held flags to one ButtonState and shows it as a tint on the target
 * graphic through ApplyLook. Click and RefusePress publish to separate streams under opposite
 * tests of the interactable flag, so a given state lets at most one of them through.
 */
#include "engine/ui/Button.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Assert.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    // Without this, a button disabled in mid-press would look pressed as soon as it became
    // interactable again.
    if (!interactable) _held = false;
    ApplyLook();
}

void Button::SetTargetGraphic(Graphic* graphic) {
    FERRIS_ASSERT(!graphic || &graphic->GetWorld() == &GetWorld(),
                  "a button tints a graphic of its own world");
    // The old graphic goes back to white with no desaturation, or it would keep the last state's
    // tint after the button lets go of it.
    if (Graphic* old = _targetGraphic.Get()) old->SetStateTint(glm::vec4(1.0f), 0.0f);
    _targetGraphic = graphic;
    ApplyLook();
}

ButtonState Button::State() const {
    if (!_interactable) return ButtonState::Disabled;
    return _held ? ButtonState::Pressed : ButtonState::Normal;
}

void Button::Click() {
    if (!_interactable || !IsActiveAndEnabled()) return;
    _onClick.Publish(Unit{});
}

void Button::RefusePress() {
    if (_interactable || !IsActiveAndEnabled()) return;
    _onRefusedPress.Publish(Unit{});
}

void Button::SetHeld(bool held) {
    // Holding a button that is not interactable counts as a release.
    held = held && _interactable;
    if (held == _held) return;
    _held = held;
    ApplyLook();
}

void Button::Awake() {
    if (!_targetGraphic) _targetGraphic = Object().GetComponent<Graphic>();
    ApplyLook();
}

void Button::OnDisable() {
    SetHeld(false);
}

void Button::ApplyLook() {
    Graphic* graphic = _targetGraphic.Get();
    if (!graphic) return;
    switch (State()) {
        case ButtonState::Normal:
            graphic->SetStateTint(_normalTint, 0.0f);
            break;
        case ButtonState::Pressed:
            graphic->SetStateTint(_pressedTint, 0.0f);
            break;
        case ButtonState::Disabled:
            graphic->SetStateTint(_disabledTint, _disabledDesaturation);
            break;
    }
}

void Button::Reflect(FieldVisitor& visitor) {
    visitor.Field("interactable", _interactable);
    visitor.Reference("targetGraphic", _targetGraphic);
    visitor.Color("normalTint", _normalTint);
    visitor.Color("pressedTint", _pressedTint);
    visitor.Color("disabledTint", _disabledTint);
    visitor.Field("disabledDesaturation", _disabledDesaturation, {.min = 0, .max = 1});
    // The visitor may have written the fields directly, bypassing the setters that refresh the
    // look.
    ApplyLook();
}

}  // namespace engine
