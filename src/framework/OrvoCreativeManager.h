#pragma once

#include "engine/core/Ref.h"
#include "framework/OrvoSingletonBehaviour.h"
#include "framework/TouchUI.h"

namespace engine {
class Canvas;
class RectTransform;
class SceneObject;
}  // namespace engine

// The overlay for screen recordings: a cursor (a hand or a pencil) follows the pointer while the
// screen is pressed, so viewers see where the player touches. The key R restarts the game in the
// background.
class OrvoCreativeManager : public OrvoSingletonBehaviour<OrvoCreativeManager> {
public:
    TouchUI GetTouchUI() const { return _touchUI; }
    // Before start: which cursor start shows (the launcher's recording option sets one).
    void SetTouchUI(TouchUI touchUI) { _touchUI = touchUI; }

    void Start() override;
    void Update() override;
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    void FollowPointer();
    engine::SceneObject* CursorGraphic() const;

    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::RectTransform> _canvasRectTransform;
    engine::Ref<engine::SceneObject> _hand;
    engine::Ref<engine::SceneObject> _greenPencil;
    engine::Ref<engine::SceneObject> _yellowPencil;
    TouchUI _touchUI = TouchUI::None;
    // A child of the canvas anchored at its centre, so its anchored position is the canvas point.
    engine::Ref<engine::RectTransform> _touchPoint;
};
