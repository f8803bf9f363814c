/*
 * Checks the conversions between world points and screen pixels against positions worked out from
 * the camera's geometry. A tilted camera away from the origin is shared by the tests, so a mistake
 * in an axis or a sign is not hidden by zeros. Points are placed in the camera's own frame,
 * projected with WorldToScreen, and in one test sent back through ScreenToRay.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <random>

#include "engine/render/CameraMath.h"

namespace engine {
namespace {

constexpr float FovDegrees = 50.0f;
// Taller than wide, so mixing up width and height, or the vertical and horizontal field of view,
// changes the results.
constexpr glm::vec2 Viewport{540.0f, 960.0f};

// The view is computed from `eye` and `target`, so those must stay declared before it: members are
// initialised in the order of declaration.
struct TiltedCamera {
    glm::vec3 eye{3.0f, 4.0f, 10.0f};
    glm::vec3 target{0.0f, 1.0f, 0.0f};
    glm::mat4 view = glm::lookAt(eye, target, glm::vec3(0, 1, 0));
    glm::mat4 projection = CameraMath::Perspective(FovDegrees, Viewport.x / Viewport.y, 0.3f, 200.0f);
    glm::vec3 Forward() const { return glm::normalize(target - eye); }
    // A world point given in the camera's own right/up/forward frame.
    glm::vec3 FromCamera(float right, float up, float forward) const {
        glm::mat4 cameraToWorld = glm::inverse(view);
        // In view space the camera looks along negative Z, so a point 5 units ahead has z = -5.
        return glm::vec3(cameraToWorld * glm::vec4(right, up, -forward, 1.0f));
    }
};

TEST(CameraMath, PointsOnTheOpticalAxisMapToTheScreenCentreAtTheirDistance) {
    TiltedCamera camera;
    for (float distance : {0.5f, 3.0f, 25.0f, 150.0f}) {
        ScreenPoint p = CameraMath::WorldToScreen(camera.eye + camera.Forward() * distance, camera.view,
                                                  camera.projection, Viewport);
        EXPECT_NEAR(p.position.x, Viewport.x * 0.5f, 1e-2f) << distance;
        EXPECT_NEAR(p.position.y, Viewport.y * 0.5f, 1e-2f) << distance;
        // Depth is the distance along the view direction in world units, not the nonlinear depth
        // buffer value. The tolerance grows with it because float error does too.
        EXPECT_NEAR(p.depth, distance, 1e-3f * distance) << distance;
        EXPECT_FALSE(p.behindCamera) << distance;
    }
}

TEST(CameraMath, FrustumCornersLandOnScreenCornersWithYDown) {
    TiltedCamera camera;
    float distance = 7.0f;
    // Half the height seen at this distance is 7 * tan(25 degrees), about 3.26; the aspect of
    // 0.5625 makes half the width about 1.84.
    float up = distance * std::tan(glm::radians(FovDegrees) * 0.5f);
    float right = up * Viewport.x / Viewport.y;
    struct Case {
        float right, up;
        glm::vec2 expected;
    } cases[] = {
        {-right, up, {0.0f, 0.0f}},
        {right, up, {Viewport.x, 0.0f}},
        {-right, -up, {0.0f, Viewport.y}},
        {right, -up, {Viewport.x, Viewport.y}},
        {0.0f, up * 0.5f, {Viewport.x * 0.5f, Viewport.y * 0.25f}},
    };
    // The last case is halfway from the centre to the top edge, which with y pointing down is a
    // quarter of the height, pixel 240.
    for (const Case& c : cases) {
        ScreenPoint p = CameraMath::WorldToScreen(camera.FromCamera(c.right, c.up, distance), camera.view,
                                                  camera.projection, Viewport);
        EXPECT_NEAR(p.position.x, c.expected.x, 0.05f) << c.right << "," << c.up;
        EXPECT_NEAR(p.position.y, c.expected.y, 0.05f) << c.right << "," << c.up;
    }
}

TEST(CameraMath, RayThroughAProjectedPointPassesThroughThatPoint) {
    TiltedCamera camera;
    // The fixed seed repeats the same points on every run, so a failure can be reproduced.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
    std::uniform_real_distribution<float> depth(0.5f, 150.0f);
    for (int i = 0; i < 200; ++i) {
        const float d = depth(random);
        // The screen's edges lie at about 0.26 and 0.47 of the depth, so some points fall just
        // outside it; the round trip must hold there too.
        const float x = spread(random) * d * 0.3f;
        const float y = spread(random) * d * 0.5f;
        glm::vec3 point = camera.FromCamera(x, y, d);
        ScreenPoint screen = CameraMath::WorldToScreen(point, camera.view, camera.projection, Viewport);
        Ray ray = CameraMath::ScreenToRay(screen.position, camera.view, camera.projection, Viewport);
        // The dot product below is a distance along the ray only if the direction has unit length.
        ASSERT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        float along = glm::dot(point - ray.origin, ray.direction);
        EXPECT_GT(along, 0.0f);
        EXPECT_LT(glm::distance(ray.PointAt(along), point), 2e-4f * d) << "point " << i << " at depth " << d;
    }
}

TEST(CameraMath, RayFromTheScreenCentreStartsOnTheNearPlaneAndLooksForward) {
    TiltedCamera camera;
    Ray ray = CameraMath::ScreenToRay(Viewport * 0.5f, camera.view, camera.projection, Viewport);
    EXPECT_NEAR(glm::dot(ray.direction, camera.Forward()), 1.0f, 1e-5f);
    // 0.3 is the near plane distance given to the camera's projection.
    EXPECT_NEAR(glm::distance(ray.origin, camera.eye + camera.Forward() * 0.3f), 0.0f, 1e-4f);
}

TEST(CameraMath, PointsBehindTheCameraAreFlagged) {
    TiltedCamera camera;
    struct Case {
        float right, up, forward;
        bool behind;
    } cases[] = {
        {0.0f, 0.0f, 5.0f, false}, {4.0f, -2.0f, 1.0f, false},  {0.0f, 0.0f, -5.0f, true},
        {3.0f, 1.0f, -0.1f, true}, {-50.0f, 0.0f, -1.0f, true},
    };
    for (const Case& c : cases) {
        ScreenPoint p = CameraMath::WorldToScreen(camera.FromCamera(c.right, c.up, c.forward), camera.view,
                                                  camera.projection, Viewport);
        EXPECT_EQ(p.behindCamera, c.behind) << c.right << "," << c.up << "," << c.forward;
        // Depth keeps its sign, so a point 5 units behind the camera reports -5.
        EXPECT_NEAR(p.depth, c.forward, 1e-4f);
    }
}

TEST(CameraMath, PointBehindTheCameraStaysOnTheSideItLiesTowards) {
    TiltedCamera camera;
    ScreenPoint leftBehind = CameraMath::WorldToScreen(camera.FromCamera(-3.0f, 0.0f, -1.0f), camera.view,
                                                       camera.projection, Viewport);
    // Behind the camera the clip w is negative, here -1, and a plain divide by it would mirror
    // this point to the right half of the screen.
    EXPECT_LT(leftBehind.position.x, Viewport.x * 0.5f);
}

}  // namespace
}  // namespace engine
