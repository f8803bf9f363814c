#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "framework/SafeAreaBounds.h"
#include "framework/SafeAreaPadding.h"
#include "ui/UiTestWorld.h"

namespace {
class SafeAreaPaddingTest : public UiTestWorld {
protected:
    ~SafeAreaPaddingTest() override { screen().SetSafeAreaInsets(0, 0, 0, 0); }

    // A HUD layer over the whole screen, fitted as the shipped scene fits it.
    engine::RectTransform& MakeHudLayer() {
        engine::Canvas& canvas = MakeCanvas();
        auto& rect =
            MakeElement(canvas.Object(), {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
        rect.Object().AddComponent<SafeAreaBounds>();
        rect.Object().AddComponent<SafeAreaPadding>();
        return rect;
    }

    // Left, bottom, right, top of the rect in screen pixels, y up.
    static glm::vec4 Edges(engine::RectTransform& rect) {
        auto corners = rect.WorldCorners();
        return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
    }
};

struct PaddingCase {
    const char* name;
    int top, bottom, left, right;
    glm::vec4 edges;  // left, bottom, right, top, px
};
}  // namespace

TEST_F(SafeAreaPaddingTest, EdgesBorderingAnInsetStayEightPixelsInsideItAndTheOthersStayPut) {
    const PaddingCase cases[] = {
        {"no insets: the design", 0, 0, 0, 0, {0, 0, 540, 960}},
        {"a 47 px notch, within the bounds' 50 px allowance", 47, 0, 0, 0, {0, 0, 540, 960 - 55}},
        {"a 100 px notch", 100, 0, 0, 0, {0, 0, 540, 960 - 108}},
        {"home bar and a side inset", 0, 34, 20, 0, {28, 42, 540, 960}},
    };
    for (const PaddingCase& c : cases) {
        screen().SetSafeAreaInsets(c.top, c.bottom, c.left, c.right);
        engine::RectTransform& rect = MakeHudLayer();
        RunFrames(1);
        const glm::vec4 edges = Edges(rect);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(edges[i], c.edges[i], 1e-2f) << c.name << ", edge " << i;
        scene->Destroy(engine::Canvas::Of(rect.Object())->Object());
        RunFrames(1);
    }
}

TEST_F(SafeAreaPaddingTest, FollowsTheScreenAndReturnsToTheDesignWhenTheNotchGoes) {
    screen().SetSafeAreaInsets(100, 0, 0, 0);
    engine::RectTransform& rect = MakeHudLayer();
    RunFrames(1);
    EXPECT_NEAR(Edges(rect).w, 960 - 108, 1e-2f);
    // Turned so the notch is gone: the bounds' fit stays (it is made once), the padding lets go.
    screen().SetSafeAreaInsets(0, 0, 0, 0);
    RunFrames(1);
    EXPECT_NEAR(Edges(rect).w, 960 - 50, 1e-2f);
}
