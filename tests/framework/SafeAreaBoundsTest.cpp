/*
 * Places an element on a canvas, adds the safe area component and compares the anchors with values
 * worked out from the insets. The insets have to be set before the component is added, because the
 * fit happens once, at that moment.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "framework/SafeAreaBounds.h"
#include "ui/UiTestWorld.h"

namespace {
struct Insets {
    int top = 0, bottom = 0, left = 0, right = 0;
};

struct SafeAreaCase {
    const char* name;
    Insets insets;
    glm::vec2 anchorMin, anchorMax;  // before
    glm::vec2 fittedMin, fittedMax;  // after
};

class SafeAreaBoundsTest : public UiTestWorld {
protected:
    ~SafeAreaBoundsTest() override { screen().SetSafeAreaInsets(0, 0, 0, 0); }
};

// Size of the test screen in pixels, which turns insets into anchor fractions.
constexpr float H = 960.0f, W = 540.0f;
}  // namespace

TEST_F(SafeAreaBoundsTest, ClampsTheAnchorsIntoTheSafeAreaRaisedBy50PixelsAtTheTop) {
    // The upper limit is the screen height less the top inset plus 50. An inset of 100 gives 910
    // of 960 pixels, about 0.948; an inset of 30 gives 980, above the screen, so the anchor stays
    // at 1. The other sides have no allowance: 27 of 540 pixels on the left gives 0.05.
    const SafeAreaCase cases[] = {
        {"whole screen: the raised top lies above it",
         {},
         {0.1f, 0.2f},
         {0.9f, 1.0f},
         {0.1f, 0.2f},
         {0.9f, 1.0f}},
        {"top inset of 100", {.top = 100}, {0, 0}, {1, 1}, {0, 0}, {1, (H - 50) / H}},
        {"top centre under a deep notch",
         {.top = 120},
         {0.5f, 1},
         {0.5f, 1},
         {0.5f, (H - 70) / H},
         {0.5f, (H - 70) / H}},
        {"a notch shallower than the allowance", {.top = 30}, {0, 0}, {1, 1}, {0, 0}, {1, 1}},
        {"home bar and side insets",
         {.bottom = 40, .left = 27, .right = 54},
         {0, 0},
         {1, 0.5f},
         {27 / W, 40 / H},
         {(W - 54) / W, 0.5f}},
    };
    for (const SafeAreaCase& c : cases) {
        screen().SetSafeAreaInsets(c.insets.top, c.insets.bottom, c.insets.left, c.insets.right);
        engine::Canvas& canvas = MakeCanvas();
        auto& rect = MakeElement(canvas.Object(), {.anchorMin = c.anchorMin, .anchorMax = c.anchorMax});
        auto& bounds = rect.Object().AddComponent<SafeAreaBounds>();
        // No frame has run yet, so adding the component must already have done the fitting.
        EXPECT_EQ(bounds.Target(), &rect) << c.name;
        EXPECT_TRUE(Near(rect.AnchorMin(), c.fittedMin, 1e-5f)) << c.name;
        EXPECT_TRUE(Near(rect.AnchorMax(), c.fittedMax, 1e-5f)) << c.name;
    }
}

TEST_F(SafeAreaBoundsTest, FitsOnceOnCreationAndNotAgainWhenTheScreenChanges) {
    screen().SetSafeAreaInsets(100, 0, 0, 0);
    engine::Canvas& canvas = MakeCanvas();
    auto& rect = MakeElement(canvas.Object(), {.anchorMin = {0, 0}, .anchorMax = {1, 1}});
    rect.Object().AddComponent<SafeAreaBounds>();
    // A second fit would lower the top from 910 to 710 pixels.
    screen().SetSafeAreaInsets(300, 0, 0, 0);
    RunFrames(2);
    EXPECT_TRUE(Near(rect.AnchorMax(), {1, (H - 50) / H}, 1e-5f));
}
