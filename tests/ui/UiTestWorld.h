/*
 * Provides the fixture and helpers that the UI tests share: a screen of known size, canvases,
 * elements placed by anchors, and a comparison of points. A test makes a canvas first and then
 * hangs elements under its object or under one another.
 */
#pragma once

#include <gtest/gtest.h>

#include <glm/gtx/io.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

// The defaults give a 100x100 element centred on its parent. Designated initialisers must name the
// fields in the order declared here.
struct UiPlacement {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
};

// A tiny UI world on a 540x960 screen: canvases with a 1080x1920 reference resolution (so one
// canvas unit is half a pixel) and elements placed by anchors.
class UiTestWorld : public TestWorld {
protected:
    static constexpr glm::vec2 ScreenSize{540.0f, 960.0f};

    UiTestWorld() {
        screen().SetSize(static_cast<int>(ScreenSize.x), static_cast<int>(ScreenSize.y));
        screen().SetSafeAreaInsets(0, 0, 0, 0);
    }
    ~UiTestWorld() override { screen().SetSize(540, 960); }

    // Without a parent the canvas goes to the top of the scene. Refresh comes after the mode is
    // set and brings the canvas up to date at once, since some tests read it without running a
    // frame.
    engine::Canvas& MakeCanvas(engine::RenderMode mode = engine::RenderMode::ScreenSpaceOverlay,
                               engine::SceneObject* parent = nullptr) {
        auto& object = Make("canvas", parent);
        object.AddComponent<engine::RectTransform>();
        auto& canvas = object.AddComponent<engine::Canvas>();
        canvas.SetRenderMode(mode);
        canvas.Refresh();
        return canvas;
    }

    engine::RectTransform& MakeElement(engine::SceneObject& parent, const UiPlacement& placement,
                                       const char* name = "element") {
        auto& rect = Make(name, &parent).AddComponent<engine::RectTransform>();
        rect.SetAnchors(placement.anchorMin, placement.anchorMax);
        rect.SetPivot(placement.pivot);
        rect.SetSizeDelta(placement.sizeDelta);
        rect.SetAnchoredPosition(placement.anchoredPosition);
        return rect;
    }
};

// Compares each axis on its own, with the tolerance included. NaN fails, because its comparison is
// false. Returning an assertion result lets a failure print both points.
inline testing::AssertionResult Near(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-3f) {
    if (glm::abs(actual.x - expected.x) <= tolerance && glm::abs(actual.y - expected.y) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not " << expected;
}
