#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/CameraMath.h"
#include "engine/render/ViewFrustum.h"

namespace engine {
namespace {

TEST(ViewFrustum, KeepsSpheresThatReachTheViewAndDropsThoseWhollyOutside) {
    // At (0, 0, 10) looking down -Z, 90 degrees up and down, square, seeing from 1 to 50 units away.
    const glm::mat4 view = glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0));
    const ViewFrustum frustum(CameraMath::Perspective(90.0f, 1.0f, 1.0f, 50.0f) * view);
    struct Case {
        const char* what;
        glm::vec3 centre;
        float radius;
        bool inside;
    } cases[] = {
        {"straight ahead", {0, 0, 0}, 0.1f, true},
        {"behind the camera", {0, 0, 12}, 1.0f, false},
        {"beyond the far plane", {0, 0, -45}, 1.0f, false},
        {"poking through the far plane", {0, 0, -40.5f}, 1.0f, true},
        // At 10 units away the view reaches 10 units to each side.
        {"right of the view", {11.5f, 0, 0}, 1.0f, false},
        {"overlapping the right edge", {10.5f, 0, 0}, 1.0f, true},
        {"below the view", {0, -12, 0}, 1.0f, false},
        {"big enough to hold the camera", {0, 0, 8}, 5.0f, true},
    };
    for (const Case& c : cases) EXPECT_EQ(frustum.IntersectsSphere(c.centre, c.radius), c.inside) << c.what;
}

}  // namespace
}  // namespace engine
