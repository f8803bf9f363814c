#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Button;
class RectTransform;
class SceneObject;

// Runs the UI of the loaded scenes. At the start of a frame, before the components' hooks, it
// resolves a press on the layout the player saw (the last frame's): the press lands on the topmost
// element under the pointer that catches it (active, enabled, a raycast-target graphic or a button;
// later siblings lie over earlier ones), and goes to the nearest enabled button at or above it; a
// press on a button that is not interactable is reported to it as refused, and Input learns whether
// a button got the press. After the components' Update it fits the canvases to the screen and
// cameras when it draws them, and follows the held pointer: releasing over the pressed button
// clicks it; a button that stops being interactable or active while held loses the press (and
// refuses it when that happened in the frame of the press). In the
// render phase it lays the canvases out in screen pixels and hands them to its renderer; without
// one (headless) nothing is drawn, and the canvases are not laid out as a whole: each element
// brings its placement up to date when asked.
class UiSystem final : public FrameSystem {
public:
    explicit UiSystem(std::unique_ptr<CanvasRenderer> renderer = nullptr);
    ~UiSystem() override;

    void BeginFrame() override;
    void LateFrame(float deltaTime) override;
    void Render(float alpha) override;

    // The topmost element under a screen point (pixels, top-left, y down) that catches presses.
    SceneObject* Raycast(glm::vec2 screenPoint);
    // The button a press at the point would go to, interactable or not.
    Button* ButtonAt(glm::vec2 screenPoint);
    // ButtonAt for many points at once, the UI tree walked once for all of them.
    std::vector<Button*> ButtonsAt(const std::vector<glm::vec2>& screenPoints);
    UiDrawList BuildDrawList();
    // What draws the UI; null headless.
    const CanvasRenderer* Renderer() const { return _renderer.get(); }

private:
    // The elements that catch presses, in draw order: a later one lies over an earlier one.
    std::vector<std::pair<SceneObject*, RectTransform*>> PressTargets();
    static Button* ButtonOf(SceneObject* hit);
    void RefreshLayout();
    void HandlePointer();

    std::unique_ptr<CanvasRenderer> _renderer;
    Ref<Button> _pressed;  // the button the held pointer went down on
};

}  // namespace engine
