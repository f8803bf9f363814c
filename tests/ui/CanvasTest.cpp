/*
 * Checks how a canvas turns the screen size into a scale factor, a rect in canvas units and a
 * place in the world, for overlay, camera and world canvases. Tests set the screen and the canvas
 * options, call Refresh or run a frame to have them applied, then read the scale, the rect and the
 * world corners. Screen size divided by scale factor gives the canvas size in units, which several
 * tests rely on. The later tests cover fallbacks, an invalid render mode and nested canvases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "UiTestWorld.h"
#include "engine/render/Camera.h"

using engine::Canvas;
using engine::RenderMode;

namespace {
class CanvasTest : public UiTestWorld {};

// A match of 0 follows the width and 1 the height; expectedScale is in pixels per canvas unit.
struct ScaleCase {
    glm::ivec2 screen;
    glm::vec2 reference;
    float match;
    float expectedScale;
};
}  // namespace

TEST_F(CanvasTest, ScaleFactorMatchesTheReferenceWidthHeightOrALogBlend) {
    // On 1080x2340 against 1080x1920 the width ratio is 1 and the height ratio 1.21875. Halfway
    // the blend is their geometric mean, sqrt(1 * 1.21875), about 1.104, and not the average
    // 1.109. A reference of zero size has no ratio, so the scale is 1.
    const ScaleCase cases[] = {
        {{540, 960}, {1080, 1920}, 0.0f, 0.5f},
        {{540, 960}, {1080, 1920}, 1.0f, 0.5f},
        {{1080, 2340}, {1080, 1920}, 0.0f, 1.0f},
        {{1080, 2340}, {1080, 1920}, 1.0f, 2340.0f / 1920.0f},
        {{1080, 2340}, {1080, 1920}, 0.5f, std::sqrt(2340.0f / 1920.0f)},
        {{1440, 2560}, {1080, 1920}, 0.5f, 4.0f / 3.0f},
        {{1440, 2560}, {0, 0}, 0.5f, 1.0f},
    };
    Canvas& canvas = MakeCanvas();
    for (const ScaleCase& c : cases) {
        screen().SetSize(c.screen.x, c.screen.y);
        canvas.SetReferenceResolution(c.reference);
        canvas.SetMatchWidthOrHeight(c.match);
        // One canvas serves all cases, so each sets all three inputs again before the refresh.
        canvas.Refresh();
        EXPECT_NEAR(canvas.ScaleFactor(), c.expectedScale, 1e-5) << c.screen << " match " << c.match;
        EXPECT_TRUE(
            Near(canvas.GetRectTransform().Rect().size, glm::vec2(c.screen) / c.expectedScale, 1e-2f));
    }
}

TEST_F(CanvasTest, ExpandKeepsTheWholeReferenceLayoutOnScreenAndShrinkFillsIt) {
    struct ModeCase {
        glm::ivec2 screen;
        engine::ScreenMatchMode mode;
        float expectedScale;
    };
    // Expand takes the smaller of the two ratios and Shrink the larger. For 390x844 they are 390 /
    // 1080 = 0.361 and 844 / 1920 = 0.440; for 768x1024 they are 0.711 and 0.533.
    const ModeCase cases[] = {
        // A 19.5:9 phone is narrower than the reference: Expand follows the width, Shrink the height.
        {{390, 844}, engine::ScreenMatchMode::Expand, 390.0f / 1080.0f},
        {{390, 844}, engine::ScreenMatchMode::Shrink, 844.0f / 1920.0f},
        // A 3:4 tablet is wider: the other way round.
        {{768, 1024}, engine::ScreenMatchMode::Expand, 1024.0f / 1920.0f},
        {{768, 1024}, engine::ScreenMatchMode::Shrink, 768.0f / 1080.0f},
        {{540, 960}, engine::ScreenMatchMode::Expand, 0.5f},
    };
    Canvas& canvas = MakeCanvas();
    canvas.SetReferenceResolution({1080, 1920});
    canvas.SetMatchWidthOrHeight(0.5f);  // ignored outside the blend mode
    for (const ModeCase& c : cases) {
        screen().SetSize(c.screen.x, c.screen.y);
        canvas.SetScreenMatchMode(c.mode);
        canvas.Refresh();
        EXPECT_NEAR(canvas.ScaleFactor(), c.expectedScale, 1e-5) << c.screen;
        glm::vec2 size = canvas.GetRectTransform().Rect().size;
        // At 390x844 Expand gives about 1080 x 2337 units, so the reference fits with height to
        // spare. Shrink gives about 887 x 1920, which cuts the width. The 0.01 allows for float
        // rounding.
        if (c.mode == engine::ScreenMatchMode::Expand) {
            EXPECT_GE(size.x, 1080.0f - 1e-2f) << c.screen;
            EXPECT_GE(size.y, 1920.0f - 1e-2f) << c.screen;
        } else {
            EXPECT_LE(size.x, 1080.0f + 1e-2f) << c.screen;
            EXPECT_LE(size.y, 1920.0f + 1e-2f) << c.screen;
        }
    }
}

// A phone held sideways would shrink a portrait layout to a strip; the floor keeps it readable, in
// points, so a high-density screen gets as many more pixels.
TEST_F(CanvasTest, TheScaleNeverFallsBelowItsFloorInPointsPerUnit) {
    struct FloorCase {
        glm::ivec2 screen;
        float pixelsPerPoint;
        engine::ScreenMatchMode mode;
        float expectedScale;
    };
    // The floor in pixels is 0.3 times the pixels per point. On 844x390 Expand alone would give
    // 390 / 1920 = 0.203, so 0.3 wins; on 1688x780 it would give 0.406, below 0.3 * 2 = 0.6. The
    // blend on 844x390 is about 0.398 and stays. Shrink on 300x300 would give 0.278 and is raised.
    const FloorCase cases[] = {
        {{844, 390}, 1.0f, engine::ScreenMatchMode::Expand, 0.3f},
        {{1688, 780}, 2.0f, engine::ScreenMatchMode::Expand, 0.6f},
        {{390, 844}, 1.0f, engine::ScreenMatchMode::Expand, 390.0f / 1080.0f},  // above the floor
        {{844, 390}, 1.0f, engine::ScreenMatchMode::MatchWidthOrHeight, std::sqrt(844.0f / 1080 * 390.0f / 1920)},
        {{300, 300}, 1.0f, engine::ScreenMatchMode::Shrink, 0.3f},
    };
    Canvas& canvas = MakeCanvas();
    canvas.SetReferenceResolution({1080, 1920});
    canvas.SetMatchWidthOrHeight(0.5f);
    canvas.SetMinPointsPerUnit(0.3f);
    for (const FloorCase& c : cases) {
        screen().SetSize(c.screen.x, c.screen.y);
        screen().SetPixelsPerPoint(c.pixelsPerPoint);
        canvas.SetScreenMatchMode(c.mode);
        canvas.Refresh();
        EXPECT_NEAR(canvas.ScaleFactor(), c.expectedScale, 1e-5) << c.screen << " at " << c.pixelsPerPoint;
        EXPECT_TRUE(Near(canvas.GetRectTransform().Rect().size, glm::vec2(c.screen) / c.expectedScale, 1e-2f));
    }
    screen().SetPixelsPerPoint(0.0f);
    EXPECT_EQ(screen().PixelsPerPoint(), 1.0f) << "no pixels per point is one";
}

TEST_F(CanvasTest, OverlayCanvasCoversTheScreenInPixelsWithYUp) {
    Canvas& canvas = MakeCanvas();
    auto corners = canvas.GetRectTransform().WorldCorners();
    EXPECT_TRUE(Near(glm::vec2(corners[0]), {0, 0}));
    EXPECT_TRUE(Near(glm::vec2(corners[2]), {540, 960}));
    // The scale factor sits in the canvas's own Transform, so 1080 units come out as 540 pixels
    // and the children inherit it.
    EXPECT_EQ(canvas.GetTransform().LossyScale(), glm::vec3(0.5f));
    EXPECT_EQ(canvas.RenderCamera(), nullptr);
}

TEST_F(CanvasTest, HudLaysOutTheSameOnTheDesktopWindowAndOnAPhone) {
    Canvas& canvas = MakeCanvas();
    // Anchored and pivoted at the bottom-right corner, 40 units in from the right and 60 up,
    // 300x150 in size.
    auto& button = MakeElement(canvas.Object(), {{1, 0}, {1, 0}, {1, 0}, {-40, 60}, {300, 150}});
    // Corner 1 is the top-left one. As a fraction of the screen it can be compared between screens
    // of different size.
    glm::vec2 desktop = glm::vec2(button.WorldCorners()[1]) / ScreenSize;

    screen().SetSize(1080, 1920);
    // Positions count from the canvas's middle, so the anchor corner lies at (540, -960).
    canvas.Refresh();
    // The canvas stays 1080x1920 units here, but the resize moved the button's Transform at once.
    EXPECT_EQ(button.GetTransform().LocalPosition(), glm::vec3(540 - 40, -960 + 60, 0));
    screen().SetSize(1080, 2340);
    canvas.Refresh();
    // Another aspect ratio does move the button, which shows that the equal value above comes from
    // the same layout and not from a position that never changes.
    EXPECT_NE(button.GetTransform().LocalPosition(), glm::vec3(540 - 40, -960 + 60, 0));
    screen().SetSize(1080, 1920);
    canvas.Refresh();
    glm::vec2 phone = glm::vec2(button.WorldCorners()[1]) / glm::vec2(1080, 1920);
    EXPECT_TRUE(Near(phone, desktop, 1e-5f)) << "top-left corner as a fraction of the screen";
    // The left edge is at 1080 - 40 - 300 = 740 units and the top edge at 60 + 150 = 210.
    EXPECT_TRUE(Near(desktop, {(1080.0f - 40 - 300) / 1080, 210.0f / 1920}, 1e-5f));
}

TEST_F(CanvasTest, CameraCanvasFillsTheViewOfItsCameraAtThePlaneDistance) {
    auto& eye = Make("camera");
    // An offset and tilted camera, so a canvas that ignored the camera's position or rotation
    // would miss the corners.
    eye.GetTransform().SetLocalPosition({0, 5, -10});
    eye.GetTransform().LookAt({3, 4, 0});
    auto& camera = eye.AddComponent<engine::Camera>();
    Canvas& canvas = MakeCanvas(RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&camera);
    canvas.SetPlaneDistance(8);
    canvas.Refresh();

    EXPECT_EQ(canvas.RenderCamera(), &camera);
    EXPECT_NEAR(camera.WorldToScreenPoint(canvas.GetTransform().Position()).depth, 8, 1e-3);
    auto corners = canvas.GetRectTransform().WorldCorners();
    // Screen points count y downwards here, so the bottom-left corner has y 960, unlike the world
    // corners of an overlay canvas.
    EXPECT_TRUE(Near(camera.WorldToScreenPoint(corners[0]).position, {0, 960}, 0.05f));  // bottom-left
    EXPECT_TRUE(Near(camera.WorldToScreenPoint(corners[2]).position, {540, 0}, 0.05f));  // top-right
}

TEST_F(CanvasTest, CameraCanvasWithoutACameraBehavesAsAnOverlay) {
    Canvas& canvas = MakeCanvas(RenderMode::ScreenSpaceCamera);
    // No camera has been set, so the mode in effect differs from the one the canvas was made with.
    EXPECT_EQ(canvas.EffectiveRenderMode(), RenderMode::ScreenSpaceOverlay);
    EXPECT_TRUE(Near(glm::vec2(canvas.GetRectTransform().WorldCorners()[2]), {540, 960}));
}

TEST_F(CanvasTest, WorldCanvasIsSeenThroughTheMainCameraAndKeepsItsOwnRect) {
    auto& camera = Make("camera").AddComponent<engine::Camera>();
    Canvas& canvas = MakeCanvas(RenderMode::WorldSpace);
    // A world canvas keeps the size and scale it is given: 300 units at 0.01 are 3 units of the
    // world, and the scale factor stays 1.
    canvas.GetRectTransform().SetSizeDelta({300, 200});
    canvas.GetTransform().SetLocalScale(glm::vec3(0.01f));
    canvas.Refresh();
    EXPECT_EQ(canvas.RenderCamera(), &camera);
    EXPECT_EQ(canvas.ScaleFactor(), 1.0f);
    EXPECT_EQ(canvas.GetRectTransform().Rect().size, glm::vec2(300, 200));
    EXPECT_EQ(canvas.GetTransform().LossyScale(), glm::vec3(0.01f));
}

TEST_F(CanvasTest, CanvasMadeInCodeCanBecomeAWorldCanvasBeforeItIsFittedToTheScreen) {
    auto& object = Make("sign");
    auto& canvas = object.AddComponent<Canvas>();
    // The mode has to be set before the first frame; fitting to the screen would overwrite the
    // size, position and scale that are checked below.
    canvas.SetRenderMode(RenderMode::WorldSpace);
    canvas.GetRectTransform().SetSizeDelta({400, 150});
    object.GetTransform().SetLocalPosition({2, 0, 0});
    RunFrames(1);
    EXPECT_EQ(canvas.GetRectTransform().Rect().size, glm::vec2(400, 150));
    EXPECT_EQ(object.GetTransform().Position(), glm::vec3(2, 0, 0));
    EXPECT_EQ(object.GetTransform().LossyScale(), glm::vec3(1));
}

TEST_F(CanvasTest, RenderModeOutsideTheThreeIsAnArgumentOutOfRangeError) {
    Canvas& canvas = MakeCanvas();
    // The setter takes the value without complaint; the error comes when the mode is used, in
    // RenderCamera as well as in Refresh.
    canvas.SetRenderMode(static_cast<RenderMode>(3));
    EXPECT_THROW(canvas.RenderCamera(), std::out_of_range);
    EXPECT_THROW(canvas.Refresh(), std::out_of_range);
    // The checks above already prove that the call throws, so the catch block is sure to run.
    try {
        canvas.RenderCamera();
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "argument out of range");
    }
}

TEST_F(CanvasTest, OnlyTheOutermostCanvasPlacesItsTree) {
    Canvas& outer = MakeCanvas();
    Canvas& inner = MakeCanvas(RenderMode::ScreenSpaceOverlay, &outer.Object());
    inner.GetRectTransform().SetSizeDelta({200, 100});
    inner.Refresh();
    EXPECT_TRUE(outer.IsRoot());
    EXPECT_FALSE(inner.IsRoot());
    // Of gives the root canvas even when asked about an object that carries a nested canvas
    // itself.
    EXPECT_EQ(Canvas::Of(inner.Object()), &outer);
    EXPECT_EQ(inner.GetRectTransform().Rect().size, glm::vec2(200, 100));
}
