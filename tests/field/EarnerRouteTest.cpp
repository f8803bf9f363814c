/*
 * Checks a closed route through a list of corners, where a place on the route is a fraction of its
 * total length. Most tests use a square with sides of 10, so one unit of distance is 1/40 of the
 * loop. The last test loads a route from a scene document instead, with other objects as its
 * corners.
 */
#include <gtest/gtest.h>

#include "engine/assets/SceneLoader.h"
#include "field/EarnerRoute.h"
#include "game/GameComponents.h"
#include "support/TestWorld.h"

namespace {
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class EarnerRouteTest : public TestWorld {
protected:
    EarnerRouteTest() : route(Make("route").AddComponent<EarnerRoute>()) {
        route.SetCorners({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    }
    EarnerRoute& route;
};
}  // namespace

TEST_F(EarnerRouteTest, SquareRouteLengths) {
    // Four corners give four sides, because the last corner joins back to the first. The running
    // sums have one entry more, from 0 up to the total.
    EXPECT_EQ(route.Lengths(), (std::vector<float>{10, 10, 10, 10}));
    EXPECT_EQ(route.TotalLength(), 40);
    EXPECT_EQ(route.CumulativeLengths(), (std::vector<float>{0, 10, 20, 30, 40}));
}

TEST_F(EarnerRouteTest, PositionsWrapAroundTheLoop) {
    struct Case {
        float t;
        glm::vec3 expected;
    };
    // Whole turns drop out, so -0.25 is the same as 0.75: 30 units along, at the last corner.
    // 0.875 is 35 units, halfway down the closing side.
    const Case cases[] = {{0, {0, 0, 0}},      {1, {0, 0, 0}},       {-1, {0, 0, 0}},
                          {0.5f, {10, 0, 10}}, {-0.25f, {0, 0, 10}}, {0.125f, {5, 0, 0}},
                          {0.25f, {10, 0, 0}}, {0.875f, {0, 0, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectNear(route.GetPosition(c.t), c.expected);
    }
}

TEST_F(EarnerRouteTest, ClosestPointAsTime) {
    EXPECT_NEAR(route.FindClosestPointAsTime({10, 0, 10}), 0.5f, 1e-6);
    EXPECT_NEAR(route.FindClosestPointAsTime({5, 0, 5}), 0.125f, 1e-6) << "first of the equally near sides";
    // The nearest point is (10, 0, 5), 15 units along: 15 / 40 = 0.375.
    EXPECT_NEAR(route.FindClosestPointAsTime({12, 0, 5}), 0.375f, 1e-6);
    EXPECT_NEAR(route.FindClosestPointAsTime({0, 0, 1}), 0.975f, 1e-6);
}

TEST_F(EarnerRouteTest, CornersAreTakenOnceFromTheirTransforms) {
    RegisterGameComponents();
    nlohmann::json document = {
        {"objects",
         {{{"id", 1}, {"name", "Route"}, {"components", {{{"type", "EarnerRoute"}, {"_vertices", {2, 3}}}}}},
          {{"id", 2}, {"name", "A"}, {"parent", 1}, {"position", {0, 0, 0}}},
          {{"id", 3}, {"name", "B"}, {"parent", 1}, {"position", {0, 0, 4}}}}}};
    auto built = engine::SceneLoader::Build(*scene, document, "test");
    auto* loaded = built[0]->GetComponent<EarnerRoute>();
    // Two corners 4 apart make a loop of 8, there and back.
    EXPECT_EQ(loaded->TotalLength(), 8);
    // Moving the corner object after the route was read must change neither the length nor the
    // positions.
    built[2]->GetTransform().SetLocalPosition({0, 0, 100});
    EXPECT_EQ(loaded->TotalLength(), 8);
    ExpectNear(loaded->GetPosition(0.5f), {0, 0, 4});
}
