#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/EventStream.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/ui/ButtonState.h"

namespace engine {

class Graphic;

// A pressable element. A press and a release over the same button make a click; the UI system
// finds them and calls Click. The button shows its state by tinting its target graphic (the
// graphic on its own object unless set): the disabled look is greyed and desaturated so that an
// unaffordable upgrade reads as such at a glance.
class Button : public Component {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    ButtonState State() const;
    // One item per delivered click. A button that is not interactable delivers none.
    Observable<Unit> OnClickAsObservable() const { return _onClick.AsObservable(); }

    // One item per press that landed on the button while it was not interactable, so the game can
    // answer a tap on an upgrade it cannot afford.
    Observable<Unit> OnRefusedPressAsObservable() const { return _onRefusedPress.AsObservable(); }

    // Delivers a click, unless the button is not interactable or not active and enabled.
    void Click();
    // Called by the UI system for a press on the button while it is not interactable.
    void RefusePress();
    // Set by the UI system while the pointer that pressed this button is held over it.
    void SetHeld(bool held);

    void Awake() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    void ApplyLook();

    EventStream<Unit> _onClick;
    EventStream<Unit> _onRefusedPress;
    bool _interactable = true;
    bool _held = false;
    Ref<Graphic> _targetGraphic;
    glm::vec4 _normalTint{1.0f};
    glm::vec4 _pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 _disabledTint{0.7f, 0.7f, 0.7f, 1.0f};
    float _disabledDesaturation = 0.85f;
};

}  // namespace engine
