/*
 * Checks how a screen pixel becomes a point in a rectangle's own coordinates on overlay, camera
 * and world-space canvases, and when there is no such point. The fixture builds cameras and
 * unwraps the conversion's optional result, and the tests compare that with points worked out by
 * hand. For the overlay and camera canvases the numbers rest on a 540x960 screen over 1080x1920
 * canvas units, so one pixel is two units. Screen y grows downwards while canvas y grows upwards
 * from the centre.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/core/EulerAngles.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"
#include "support/DeathTests.h"

using engine::Canvas;
using engine::RectTransformUtility;
using engine::RenderMode;

namespace {
class RectTransformUtilityTest : public UiTestWorld {
protected:
    engine::Camera& MakeCamera(glm::vec3 position, glm::vec3 lookAt) {
        auto& object = Make("camera");
        object.GetTransform().SetLocalPosition(position);
        object.GetTransform().LookAt(lookAt);
        return object.AddComponent<engine::Camera>();
    }
    // A missing point fails the test here but does not end it, as a fatal assertion cannot be used
    // in a function that returns a value. NaN stands in for the point because a plain zero would
    // match the cases that expect the origin.
    static glm::vec2 ToLocal(engine::RectTransform& rect, glm::vec2 screen, const engine::Camera* camera) {
        auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, camera);
        EXPECT_TRUE(local.has_value()) << "screen point " << screen;
        return local.value_or(glm::vec2(NAN));
    }
};

struct ScreenToLocalCase {
    glm::vec2 screen;
    glm::vec2 local;
};
}  // namespace

TEST_F(RectTransformUtilityTest, OverlayMapsScreenPixelsStraightOntoTheCanvas) {
    Canvas& canvas = MakeCanvas();
    auto& child =
        MakeElement(canvas.Object(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 200}, {50, 50}});
    // A camera handed in is no business of an overlay canvas.
    engine::Camera& unrelated = MakeCamera({0, 0, -10}, {0, 0, 0});
    // For example, pixel (135, 720) gives x = 135 * 2 - 540 = -270 and y = 960 - 720 * 2 = -480.
    const ScreenToLocalCase cases[] = {
        {{0, 0}, {-540, 960}}, {{270, 480}, {0, 0}}, {{540, 960}, {540, -960}}, {{135, 720}, {-270, -480}}};
    for (const ScreenToLocalCase& c : cases) {
        EXPECT_TRUE(Near(ToLocal(canvas.GetRectTransform(), c.screen, nullptr), c.local)) << c.screen;
        EXPECT_TRUE(Near(ToLocal(canvas.GetRectTransform(), c.screen, &unrelated), c.local)) << c.screen;
        // The child is centred at (100, 200) on the canvas, so its local points are the canvas
        // points less that offset.
        EXPECT_TRUE(Near(ToLocal(child, c.screen, nullptr), c.local - glm::vec2(100, 200))) << c.screen;
    }
}

TEST_F(RectTransformUtilityTest, CameraCanvasConvertsThroughItsCamera) {
    engine::Camera& camera = MakeCamera({4, 2, -6}, {0, 0, 3});
    Canvas& canvas = MakeCanvas(RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&camera);
    canvas.SetPlaneDistance(5);
    const ScreenToLocalCase cases[] = {{{270, 480}, {0, 0}}, {{0, 0}, {-540, 960}}, {{405, 240}, {270, 480}}};
    for (const ScreenToLocalCase& c : cases) {
        EXPECT_TRUE(Near(ToLocal(canvas.GetRectTransform(), c.screen, &camera), c.local, 0.05f)) << c.screen;
        EXPECT_TRUE(Near(ToLocal(canvas.GetRectTransform(), c.screen, nullptr), c.local, 0.05f)) << c.screen;
    }
    // The camera moved during the frame: the conversion sees where it is now.
    camera.GetTransform().SetLocalPosition({-3, 1, -2});
    // The expected point is the one from before the move, because the canvas keeps its place in
    // front of the camera. A camera or canvas pose kept from earlier would shift the result.
    EXPECT_TRUE(Near(ToLocal(canvas.GetRectTransform(), {405, 240}, nullptr), {270, 480}, 0.05f));
}

TEST_F(RectTransformUtilityTest, WorldCanvasIntersectsTheCameraRayWithItsPlane) {
    engine::Camera& camera = MakeCamera({0, 1, -5}, {0, 1, 0});
    Canvas& canvas = MakeCanvas(RenderMode::WorldSpace);
    auto& rect = canvas.GetRectTransform();
    rect.SetSizeDelta({400, 200});
    canvas.GetTransform().SetLocalPosition({2, 1, 5});
    canvas.GetTransform().SetLocalRotation(engine::AngleAxisDegrees(30, {0, 1, 0}));
    canvas.GetTransform().SetLocalScale(glm::vec3(0.01f));

    // The centre ray runs along +Z through x = 0 and meets the plane (normal (sin 30°, 0, cos 30°))
    // at z = 5 + 2 tan 30°; that point lies -2 / cos 30° world units along the canvas's x axis.
    float expectedX = -2.0f / std::cos(glm::radians(30.0f)) / 0.01f;
    // expectedX is about -230.9, beyond the rectangle's half width of 200: the conversion answers
    // for the whole plane and does not stop at the rectangle's edges.
    EXPECT_TRUE(Near(ToLocal(rect, {270, 480}, &camera), {expectedX, 0}, 0.05f));
    EXPECT_TRUE(Near(ToLocal(rect, {270, 480}, nullptr), {expectedX, 0}, 0.05f)) << "main camera by default";

    glm::vec2 onCanvas{150, -60};
    // Goes the other way round, from a canvas point through the world to a pixel, so that the
    // conversion has to undo it. The point (150, -60) lies within the half extents (200, 100),
    // which the containment check below needs.
    glm::vec2 screen =
        camera.WorldToScreenPoint(canvas.GetTransform().TransformPoint({onCanvas, 0})).position;
    EXPECT_TRUE(Near(ToLocal(rect, screen, &camera), onCanvas, 0.05f));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rect, screen, &camera));
}

TEST_F(RectTransformUtilityTest, RayThatMissesTheCanvasPlaneGivesNoPoint) {
    engine::Camera& camera = MakeCamera({0, 0, -5}, {0, 0, 0});
    Canvas& canvas = MakeCanvas(RenderMode::WorldSpace);
    auto& rect = canvas.GetRectTransform();
    // Turned by 90 degrees the plane contains the Z axis, along which the centre ray runs, so
    // there is no single crossing.
    canvas.GetTransform().SetLocalRotation(engine::AngleAxisDegrees(90, {0, 1, 0}));
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {270, 480}, &camera))
        << "plane seen edge-on";

    canvas.GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    // The camera stands at z = -5 and looks towards +Z, so the plane crosses the ray's line only 5
    // units behind its start.
    canvas.GetTransform().SetLocalPosition({0, 0, -10});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {270, 480}, &camera))
        << "plane behind the camera";
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rect, {270, 480}, &camera));
}

using RectTransformUtilityDeathTest = RectTransformUtilityTest;

// The alias gives this suite a name ending in DeathTest, which GoogleTest runs ahead of the other
// suites. The cast makes a mode outside the enumeration, and the conversion is asked for on a
// child, so the canvas's mode has to be looked up from there.
TEST_F(RectTransformUtilityDeathTest, AnUnknownRenderModeStopsAtTheConversion) {
    SKIP_UNLESS_PRECONDITIONS_STOP();
    Canvas& canvas = MakeCanvas();
    auto& child = MakeElement(canvas.Object(), {});
    canvas.SetRenderMode(static_cast<RenderMode>(-1));
    EXPECT_DEATH_IF_SUPPORTED(RectTransformUtility::ScreenPointToLocalPointInRectangle(child, {10, 10}, nullptr),
                              "render mode is one of the three");
}
