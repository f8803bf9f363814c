#include "engine/ui/UiSystem.h"

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "engine/ui/UiDrawOrder.h"

namespace engine {
namespace {
bool CatchesPresses(const SceneObject& object) {
    for (Graphic* graphic : object.GetComponents<Graphic>())
        if (graphic->Enabled() && graphic->RaycastTarget()) return true;
    for (Button* button : object.GetComponents<Button>())
        if (button->Enabled()) return true;
    return false;
}
}  // namespace

UiSystem::UiSystem(std::unique_ptr<CanvasRenderer> renderer) : _renderer(std::move(renderer)) {}

UiSystem::~UiSystem() = default;

void UiSystem::BeginFrame() {
    Input& input = LoopWorld()->GetInput();
    if (!input.PointerPressedThisFrame()) return;
    // On the layout and button states the player saw when pressing: the last frame's.
    Button* button = ButtonAt(input.PointerPosition());
    input.SetPressLandedOnButton(button != nullptr);
    _pressed = button && button->Interactable() ? button : nullptr;
    if (button && !button->Interactable()) button->RefusePress();
}

void UiSystem::LateFrame(float) {
    // The pass over every element is for drawing: headless, an element is brought up to date when it
    // is asked where it is (presses, the game's own questions), as the accessors do.
    if (_renderer) RefreshLayout();
    HandlePointer();
}

void UiSystem::Render(float) {
    if (!_renderer) return;
    _renderer->Draw(BuildDrawList(), LoopWorld()->GetScreen().Size());
}

void UiSystem::RefreshLayout() {
    for (Canvas* canvas : UiDrawOrder::Canvases(*LoopWorld())) {
        canvas->Refresh();
        UiDrawOrder::VisitElements(*canvas, [](SceneObject& object) {
            if (auto* rect = object.GetComponent<RectTransform>()) rect->SyncPlacement();
        });
    }
}

std::vector<std::pair<SceneObject*, RectTransform*>> UiSystem::PressTargets() {
    std::vector<std::pair<SceneObject*, RectTransform*>> targets;
    for (Canvas* canvas : UiDrawOrder::Canvases(*LoopWorld())) {
        UiDrawOrder::VisitElements(*canvas, [&](SceneObject& object) {
            auto* rect = object.GetComponent<RectTransform>();
            if (rect && CatchesPresses(object)) targets.emplace_back(&object, rect);
        });
    }
    return targets;
}

SceneObject* UiSystem::Raycast(glm::vec2 screenPoint) {
    SceneObject* topmost = nullptr;
    for (const auto& [object, rect] : PressTargets())
        if (RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, nullptr)) topmost = object;
    return topmost;
}

Button* UiSystem::ButtonOf(SceneObject* hit) {
    for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent())
        for (Button* button : t->Object().GetComponents<Button>())
            if (button->IsActiveAndEnabled()) return button;
    return nullptr;
}

Button* UiSystem::ButtonAt(glm::vec2 screenPoint) {
    return ButtonOf(Raycast(screenPoint));
}

std::vector<Button*> UiSystem::ButtonsAt(const std::vector<glm::vec2>& screenPoints) {
    // Element by element, as Raycast goes, so layout is brought up to date in the same order.
    std::vector<SceneObject*> topmost(screenPoints.size(), nullptr);
    for (const auto& [object, rect] : PressTargets())
        for (std::size_t i = 0; i < screenPoints.size(); ++i)
            if (RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoints[i], nullptr))
                topmost[i] = object;
    std::vector<Button*> buttons;
    buttons.reserve(topmost.size());
    for (SceneObject* hit : topmost) buttons.push_back(ButtonOf(hit));
    return buttons;
}

void UiSystem::HandlePointer() {
    glm::vec2 pointer = LoopWorld()->GetInput().PointerPosition();
    Button* pressed = _pressed.Get();
    if (!pressed) return;
    if (!pressed->Interactable() || !pressed->IsActiveAndEnabled()) {
        // A press lost to a button turned off stays lost even if it comes back before the release.
        _pressed = nullptr;
        // Turned off by the frame the press landed in (a purchase just before spent the money): the
        // player is answered as for a button that was off already, unless it is covered by now.
        if (LoopWorld()->GetInput().PointerPressedThisFrame() && ButtonAt(pointer) == pressed)
            pressed->RefusePress();
        return;
    }
    bool over = ButtonAt(pointer) == pressed;
    pressed->SetHeld(LoopWorld()->GetInput().PointerHeld() && over);
    if (!LoopWorld()->GetInput().PointerReleasedThisFrame()) return;
    _pressed = nullptr;
    if (over) pressed->Click();
}

UiDrawList UiSystem::BuildDrawList() {
    UiDrawList list;
    for (Canvas* canvas : UiDrawOrder::Canvases(*LoopWorld())) UiDrawListBuilder::AppendCanvas(*canvas, list);
    return list;
}

}  // namespace engine
