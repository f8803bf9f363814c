/*
 * Checks how a camera maps between the world and the screen, and which camera a scene takes as its
 * main one. The fixture gives both tests a scene and a fixed screen size, so the expected pixels
 * can be written out by hand. Each test builds its objects first and then questions the camera or
 * the scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

namespace {
class CameraTest : public TestWorld {
protected:
    // Half of this size, 270 by 480, is the centre the projection test expects.
    CameraTest() { screen().SetSize(540, 960); }
};
}  // namespace

TEST_F(CameraTest, LooksAlongItsForwardAxis) {
    auto& object = Make("camera");
    object.GetTransform().SetLocalPosition({0, 5, -10});
    object.GetTransform().LookAt({0, 5, 0});
    auto& camera = object.AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(*scene), &camera);

    engine::ScreenPoint centre = camera.WorldToScreenPoint({0, 5, 0});
    EXPECT_FALSE(centre.behindCamera);
    EXPECT_NEAR(centre.position.x, 270, 1e-3);
    EXPECT_NEAR(centre.position.y, 480, 1e-3);
    EXPECT_NEAR(centre.depth, 10, 1e-3);
    // World +X is to the camera's right, world up is screen up (smaller y).
    EXPECT_GT(camera.WorldToScreenPoint({1, 5, 0}).position.x, 270);
    EXPECT_LT(camera.WorldToScreenPoint({0, 6, 0}).position.y, 480);
    EXPECT_TRUE(camera.WorldToScreenPoint({0, 5, -20}).behindCamera);

    // The cross product is zero when the point lies on the ray's line, so the round trip is
    // checked without knowing the distance along the ray.
    engine::Ray ray = camera.ScreenPointToRay(camera.WorldToScreenPoint({2, 3, 4}).position);
    glm::vec3 toPoint = glm::vec3(2, 3, 4) - ray.origin;
    EXPECT_NEAR(glm::length(glm::cross(toPoint, ray.direction)), 0, 1e-3);
}

TEST_F(CameraTest, MainCameraIsTheFirstActiveOneInTheScenesOrderWhateverOrderTheyWereEnabledIn) {
    auto& first = Make("first").AddComponent<engine::Camera>();
    auto& second = Make("second").AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(*scene), &first);
    first.SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(*scene), &second);
    first.SetEnabled(true);  // enabled after the second now, still first in the scene
    EXPECT_EQ(engine::Camera::Main(*scene), &first);
    // Switching off the object must drop its camera too, though the component itself is still
    // enabled.
    first.Object().SetActive(false);
    EXPECT_EQ(engine::Camera::Main(*scene), &second);
    second.Object().SetActive(false);
    EXPECT_EQ(engine::Camera::Main(*scene), nullptr);
}
