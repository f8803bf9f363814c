/*
 * Builds small navmeshes from planes, boxes, obstacles and triangles and checks where they say an
 * agent can stand. The query tests probe IsWalkable and NearestWalkablePoint at points whose
 * answers follow from the input sizes and the agent radius. The later tests look at the builder
 * itself: the reason it gives when it can't build, and the input hash that it passes on to the
 * mesh. Each test makes its own builder or mesh, so they share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/nav/NavMeshBuilder.h"
#include "nav/NavTestWorld.h"

using engine::NavBox;
using engine::NavMeshBuilder;

// The ground ends at 20 and the obstacle at 4, so with a radius of 0.4 the walkable band runs from
// about 4.4 to 19.6 along X. That is why 4.2 and 19.9 fail while 5.0 passes. The point (12, 3, 12)
// is above free ground and fails for its height alone.
TEST(NavMesh, ObstacleVolumeAndAgentClearanceAreNotWalkable) {
    const auto mesh = navtest::BuildGroundWithObstacle();
    ASSERT_NE(mesh, nullptr);
    struct Case {
        glm::vec3 point;
        bool walkable;
    };
    // The obstacle's walls stand at |x| = 4; the mesh keeps the agent radius (0.4) away from them.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, false},   {{3.8f, 0.0f, 0.0f}, false},  {{4.2f, 0.0f, 0.0f}, false},
        {{5.0f, 0.0f, 0.0f}, true},    {{0.0f, 0.0f, -5.0f}, true},  {{12.0f, 0.0f, 12.0f}, true},
        {{12.0f, 3.0f, 12.0f}, false}, {{19.9f, 0.0f, 0.0f}, false}, {{25.0f, 0.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mesh->IsWalkable(c.point), c.walkable)
            << c.point.x << ", " << c.point.y << ", " << c.point.z;
    }
}

TEST(NavMesh, PointInsideObstacleGoesToNearestWalkablePointOutsideIt) {
    const auto mesh = navtest::BuildGroundWithObstacle();
    ASSERT_NE(mesh, nullptr);
    struct Case {
        glm::vec3 inside;
        glm::vec3 expected;  // just past the wall nearest to the point, one agent radius out
    };
    // Each point leaves through the closest wall: (3, 0, 0.5) is 1 away from the wall at x = 4 but
    // 3.5 from the one at z = 4, so it goes out along X and keeps its z. The third point starts
    // 1.5 above the ground and must also come down to height 0.
    const Case cases[] = {
        {{3.0f, 0.0f, 0.5f}, {4.5f, 0.0f, 0.5f}},
        {{-0.5f, 0.0f, -3.0f}, {-0.5f, 0.0f, -4.5f}},
        {{0.2f, 1.5f, 3.5f}, {0.2f, 0.0f, 4.5f}},
    };
    for (const Case& c : cases) {
        const std::optional<glm::vec3> nearest = mesh->NearestWalkablePoint(c.inside);
        ASSERT_TRUE(nearest.has_value());
        EXPECT_FALSE(navtest::InsideObstacleFootprint(*nearest));
        // The tolerance leaves room for the mesh edge being rounded to whole cells. Even at its
        // limit, 4.5 - 0.35 = 4.15 is still outside the wall at 4.
        EXPECT_NEAR(glm::distance(*nearest, c.expected), 0.0f, 0.35f)
            << nearest->x << ", " << nearest->y << ", " << nearest->z;
        EXPECT_TRUE(mesh->IsWalkable(*nearest));
    }
}

TEST(NavMesh, PointFarOffTheMeshStillFindsTheNearestEdge) {
    const auto mesh = navtest::BuildGroundWithObstacle();
    ASSERT_NE(mesh, nullptr);
    // This is 40 units past the ground's edge at x = 20, so a search limited to the point's close
    // surroundings would come back empty. The answer is that edge less about one agent radius.
    const std::optional<glm::vec3> nearest = mesh->NearestWalkablePoint({60.0f, 0.0f, 3.0f});
    ASSERT_TRUE(nearest.has_value());
    EXPECT_NEAR(nearest->x, 19.5f, 0.35f);
    EXPECT_NEAR(nearest->z, 3.0f, 0.35f);
}

TEST(NavMesh, PointManyMeshesAwayIsOffTheMeshAndAnsweredAtOnce) {
    const auto mesh = navtest::BuildGroundWithObstacle();
    ASSERT_NE(mesh, nullptr);
    const float width = mesh->BoundsMax().x - mesh->BoundsMin().x;
    // The reach grows with the mesh, so the probes are scaled from its own width and keep testing
    // both sides of the limit if the constant or the ground changes.
    const float limit = engine::NavMesh::MaxReachInMeshSizes * width;
    EXPECT_TRUE(mesh->NearestWalkablePoint({0.9f * limit, 0.0f, 0.0f}).has_value());
    // Past the limit the answer is empty, not the nearest edge. The huge and infinite values check
    // that coordinates no grid could index get that same plain answer.
    for (glm::vec3 far : {glm::vec3(1.2f * limit, 0.0f, 0.0f), glm::vec3(1e9f, 0.0f, -27.0f),
                          glm::vec3(std::numeric_limits<float>::infinity(), 0.0f, 0.0f)})
        EXPECT_FALSE(mesh->NearestWalkablePoint(far).has_value()) << far.x;
}

TEST(NavMesh, FlatGroundComesOutAtItsTrueHeight) {
    struct Case {
        float height;
        float tolerance;
    };
    // Heights on the 0.1 voxel grid come out exact; others are off by at most half a voxel.
    const Case cases[] = {{0.0f, 0.005f}, {1.0f, 0.005f}, {2.5f, 0.005f}, {-3.0f, 0.005f}, {0.37f, 0.051f}};
    for (const Case& c : cases) {
        NavMeshBuilder builder;
        builder.AddPlane({0.0f, c.height, 0.0f}, {10.0f, 10.0f});
        const auto mesh = builder.Build().Value();
        ASSERT_NE(mesh, nullptr);
        // The probe starts one unit above the ground, so the height that comes back has to be the
        // mesh's own and can't be an echo of the input.
        const std::optional<glm::vec3> nearest = mesh->NearestWalkablePoint({1.0f, c.height + 1.0f, 1.0f});
        ASSERT_TRUE(nearest.has_value());
        EXPECT_NEAR(nearest->y, c.height, c.tolerance);
    }
}

TEST(NavMesh, RotatedObstacleCutsItsRotatedFootprint) {
    // A thin wall 10 long along its local X, turned 45 degrees about Y.
    const glm::quat turn = glm::angleAxis(glm::radians(45.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    NavMeshBuilder builder;
    builder.AddPlane({0.0f, 0.0f, 0.0f}, {30.0f, 30.0f});
    builder.AddObstacle({{0.0f, 1.0f, 0.0f}, {10.0f, 2.0f, 1.0f}, turn});
    const auto mesh = builder.Build().Value();
    ASSERT_NE(mesh, nullptr);
    // The turn takes local (3, 0, 0) to about (2.1, 0, -2.1), which is on the wall's centre line.
    // The unturned point (3, 0, 0) is about 2.1 away from that line, well past the half thickness
    // of 0.5 plus the 0.4 radius.
    EXPECT_FALSE(mesh->IsWalkable(turn * glm::vec3(3.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(mesh->IsWalkable(turn * glm::vec3(-4.0f, 0.0f, 0.0f)));
    // Where the wall would stand unturned, and beside the turned wall, the ground is free.
    EXPECT_TRUE(mesh->IsWalkable({3.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(mesh->IsWalkable(turn * glm::vec3(3.0f, 0.0f, 2.0f)));
}

TEST(NavMesh, TopOfASolidBoxIsWalkableAndItsSidesAreWalls) {
    NavMeshBuilder builder;
    builder.AddPlane({0.0f, 0.0f, 0.0f}, {30.0f, 30.0f});
    // Unlike an obstacle, a box adds ground of its own. Centred at height 0.5 and 1 tall, it has
    // its top at height 1, while the point at height 0 in its middle is inside the solid.
    builder.AddBox({{0.0f, 0.5f, 0.0f}, {6.0f, 1.0f, 6.0f}});
    const auto mesh = builder.Build().Value();
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->IsWalkable({0.0f, 1.0f, 0.0f}, 0.05f));
    EXPECT_FALSE(mesh->IsWalkable({0.0f, 0.0f, 0.0f}, 0.05f));
    EXPECT_TRUE(mesh->IsWalkable({8.0f, 0.0f, 0.0f}, 0.05f));
    // The walls keep the ground an agent radius away from the box.
    EXPECT_FALSE(mesh->IsWalkable({3.2f, 0.0f, 0.0f}, 0.05f));
}

TEST(NavMesh, TrianglesAddedAfterOtherGroundKeepTheirOwnIndices) {
    NavMeshBuilder builder;
    builder.AddPlane({0.0f, 0.0f, 0.0f}, {10.0f, 10.0f});
    // A second island far away, as an indexed quad wound counter-clockwise seen from above.
    const glm::vec3 vertices[] = {
        {30.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 10.0f}, {40.0f, 0.0f, 10.0f}, {40.0f, 0.0f, 0.0f}};
    // These indices count from the start of this call's own vertices. The plane is already in the
    // builder, so they must be shifted past its vertices; unshifted they would name the plane's
    // corners and the island at x = 30 to 40 would be missing.
    const int indices[] = {0, 1, 2, 0, 2, 3};
    builder.AddTriangles(vertices, indices);
    const auto mesh = builder.Build().Value();
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->IsWalkable({35.0f, 0.0f, 5.0f}));
    EXPECT_TRUE(mesh->IsWalkable({0.0f, 0.0f, 0.0f}));
    // This point is in the gap between the plane's edge at x = 5 and the island's at x = 30, so
    // the two must not have been joined.
    EXPECT_FALSE(mesh->IsWalkable({20.0f, 0.0f, 5.0f}));
}

TEST(NavMesh, BuildWithNothingWalkableFailsWithAReason) {
    NavMeshBuilder empty;
    const engine::NavMeshResult none = empty.Build();
    EXPECT_FALSE(none);
    EXPECT_NE(none.Error().find("no walkable ground"), std::string::npos) << none.Error();

    NavMeshBuilder covered;
    covered.AddPlane({0.0f, 0.0f, 0.0f}, {10.0f, 10.0f});
    // The obstacle reaches 6 each way over ground that reaches only 5, so there is input but all
    // of it is cut away. That gives a different reason than a builder with no ground at all.
    covered.AddObstacle({{0.0f, 0.0f, 0.0f}, {12.0f, 2.0f, 12.0f}});
    const engine::NavMeshResult cut = covered.Build();
    EXPECT_FALSE(cut);
    EXPECT_NE(cut.Error().find("nothing walkable"), std::string::npos) << cut.Error();
}

// Recast would allocate the whole grid before it could fail.
TEST(NavMesh, GroundTooWideOrOutOfFloatRangeFailsWithAReasonBeforeRecastAllocates) {
    const float infinity = std::numeric_limits<float>::infinity();
    // With 4096 cells as the limit, 1025 units is just too wide at the default cell size of about
    // a quarter unit. The 1e30 case gives a cell count no integer could hold, so the size has to
    // be judged before it is converted.
    const struct {
        glm::vec3 center;
        glm::vec2 size;
        const char* reason;
    } cases[] = {
        {{0.0f, 0.0f, 0.0f}, {1025.0f, 10.0f}, "more than 4096 cells across"},
        {{0.0f, 0.0f, 0.0f}, {10.0f, 1e30f}, "more than 4096 cells across"},
        {{infinity, 0.0f, 0.0f}, {10.0f, 10.0f}, "not at a finite place"},
    };
    for (const auto& c : cases) {
        NavMeshBuilder builder;
        builder.AddPlane(c.center, c.size);
        const engine::NavMeshResult result = builder.Build();
        EXPECT_FALSE(result);
        EXPECT_NE(result.Error().find(c.reason), std::string::npos) << result.Error();
    }
    // The near side of the limit: 1000 units must still build, so the check can't simply refuse
    // large ground.
    NavMeshBuilder widest;
    widest.AddPlane({0.0f, 0.0f, 0.0f}, {1000.0f, 10.0f});
    EXPECT_TRUE(widest.Build());
}

TEST(NavMesh, InputHashFollowsGeometryAndSettings) {
    const std::uint64_t base = navtest::GroundWithObstacle().InputHash();
    // Two builders filled the same way must agree, so the hash may depend on the input values only
    // and not on addresses or on which builder it is.
    EXPECT_EQ(navtest::GroundWithObstacle().InputHash(), base);

    NavMeshBuilder moved = navtest::GroundWithObstacle();
    moved.AddObstacle({{10.0f, 0.0f, 10.0f}, {1.0f, 1.0f, 1.0f}});
    EXPECT_NE(moved.InputHash(), base);

    // The geometry below repeats GroundWithObstacle exactly, so the cell size alone has to account
    // for the different hash.
    engine::NavMeshSettings finer;
    finer.cellSize = 0.2f;
    NavMeshBuilder other(finer);
    other.AddPlane({0.0f, 0.0f, 0.0f}, {40.0f, 40.0f});
    other.AddObstacle({{0.0f, 1.0f, 0.0f}, {8.0f, 2.0f, 8.0f}});
    EXPECT_NE(other.InputHash(), base);

    // The mesh carries the hash of the input it was built from, which is what a later load
    // compares to tell whether a bake is stale.
    EXPECT_EQ(navtest::GroundWithObstacle().Build().Value()->SourceHash(), base);
}
