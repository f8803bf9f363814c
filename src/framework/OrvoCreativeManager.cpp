/*
 * Draws a recording cursor under the pointer. Start switches on the graphic picked by _touchUI and
 * caches the canvas rect; from then on Update moves and shows _touchPoint while the pointer is
 * held and hides it on release. The choice is read once in Start, so a later SetTouchUI does not
 * change the graphic shown.
 */
#include "framework/OrvoCreativeManager.h"

#include <array>
#include <optional>
#include <string_view>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace {
constexpr std::array<std::string_view, 4> TouchUINames = {"None", "Hand", "GreenPencil", "YellowPencil"};
}

void OrvoCreativeManager::Start() {
    OrvoSingletonBehaviour::Start();
    // FollowPointer returns early as long as this rect is unset.
    if (engine::Canvas* canvas = _canvas.Get()) _canvasRectTransform = &canvas->GetRectTransform();
    // Only the chosen graphic is touched; the other cursors keep the active state they have in the
    // scene.
    if (engine::SceneObject* cursor = CursorGraphic()) cursor->SetActive(true);
    // The cursor sits right under the finger: if it caught presses, no button would ever be hit.
    if (engine::RectTransform* point = _touchPoint.Get())
        for (engine::Graphic* graphic : point->Object().GetComponentsInChildren<engine::Graphic>(true))
            graphic->SetRaycastTarget(false);
}

engine::SceneObject* OrvoCreativeManager::CursorGraphic() const {
    switch (_touchUI) {
        case TouchUI::YellowPencil:
            return _yellowPencil.Get();
        case TouchUI::GreenPencil:
            return _greenPencil.Get();
        case TouchUI::Hand:
            return _hand.Get();
        case TouchUI::None:
            return nullptr;
    }
    // Reached only if _touchUI holds a value that matches no case.
    return nullptr;
}

void OrvoCreativeManager::Update() {
    if (GetWorld().GetInput().PointerHeld()) FollowPointer();
    // Checked after the follow step, which activates the point, so a frame that reports both held
    // and released still ends with the cursor hidden.
    if (GetWorld().GetInput().PointerReleasedThisFrame() && _touchPoint)
        _touchPoint->Object().SetActive(false);
    if (GetWorld().GetInput().KeyPressedThisFrame(engine::Key::R)) Object().GetScene().RequestReload(true);
}

void OrvoCreativeManager::FollowPointer() {
    engine::RectTransform* point = _touchPoint.Get();
    engine::RectTransform* canvasRect = _canvasRectTransform.Get();
    if (!point || !canvasRect) return;
    std::optional<glm::vec2> local = engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *canvasRect, GetWorld().GetInput().PointerPosition(), _canvas->WorldCamera());
    // If the pointer can't be mapped onto the canvas, the cursor still shows, at its last
    // position.
    if (local) point->SetAnchoredPosition(*local);
    point->Object().SetActive(true);
}

void OrvoCreativeManager::Reflect(engine::FieldVisitor& visitor) {
    OrvoSingletonBehaviour::Reflect(visitor);
    visitor.Reference("_canvas", _canvas, {.required = true});
    visitor.Reference("_hand", _hand);
    visitor.Reference("_greenPencil", _greenPencil);
    visitor.Reference("_yellowPencil", _yellowPencil);
    visitor.Enum("_touchUI", _touchUI, TouchUINames);
    visitor.Reference("_touchPoint", _touchPoint, {.required = true});
}
