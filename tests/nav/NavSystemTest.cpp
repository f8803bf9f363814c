/*
 * Runs the navigation system through a whole scene: surfaces and obstacles are added as
 * components, Rebuild turns them into a mesh, and agents walk on it while frames run. A typical
 * case lays the ground, rebuilds, gives an agent a destination and then runs frames until a
 * distance or a state holds. The fixture's frame loop drives the system, so a case that does
 * without nav takes it out of the loop before resetting it. The later cases cover bake files,
 * which Rebuild may load in place of building, and how such a file's path is formed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <glm/geometric.hpp>
#include <limits>

#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBakeFile.h"
#include "nav/NavWorld.h"
#include "support/TestTempDir.h"

using engine::NavAgent;

namespace {
class NavSystemTest : public NavWorld {};

// Drops the height before measuring, so a small gap between the mesh's surface and the object's y
// does not count: (0, 5, 0) and (3, 0, 4) are 5 apart.
float FlatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}
}  // namespace

TEST_F(NavSystemTest, MeshFollowsTheSurfacesAndObstaclesOfTheScene) {
    // Sizes are full extents around the centre: the ground covers x 90 to 110 and z -5 to 5, the
    // obstacle x 99 to 101 and z -1 to 1. The points below stay well clear of those edges, because
    // the mesh ends about an agent radius inside them.
    AddGround({100, 2, 0}, {20, 1, 10});
    AddObstacle({100, 3, 0}, {2, 2, 2});
    ASSERT_EQ(nav->Rebuild().Error(), "");
    ASSERT_TRUE(nav->HasMesh());
    const engine::NavMesh& mesh = *nav->Mesh();
    EXPECT_TRUE(mesh.IsWalkable({106, 2, 3}));
    EXPECT_FALSE(mesh.IsWalkable({100, 2, 0})) << "inside the obstacle";
    EXPECT_FALSE(mesh.IsWalkable({100, 2, 7})) << "past the surface's 10-unit depth";
    EXPECT_FALSE(mesh.IsWalkable({0, 0, 0})) << "nothing walkable at the origin";
}

TEST_F(NavSystemTest, SurfaceScaleAndRotationShapeTheWalkableGround) {
    engine::NavMeshSurface& ground = AddGround({0, 0, 0}, {20, 1, 4});
    ground.GetTransform().SetLocalScale({2, 1, 1});
    ground.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    ASSERT_EQ(nav->Rebuild().Error(), "");
    // 40 x 4 after scaling, then turned so the long side runs along Z.
    EXPECT_TRUE(nav->Mesh()->IsWalkable({0, 0, 18}));
    // The half extents are 20 along Z and 2 along X. If the rotation were ignored this check and
    // the one before it would swap results, and without the scale z = 18 would lie past the end at
    // 10.
    EXPECT_FALSE(nav->Mesh()->IsWalkable({18, 0, 0}));
}

TEST_F(NavSystemTest, SceneWithoutSurfacesHasNoMeshAndThatIsNoError) {
    AddObstacle();
    EXPECT_EQ(nav->Rebuild().Error(), "");
    EXPECT_FALSE(nav->HasMesh());
    // With no mesh there is no crowd either, so code that uses Crowd() has to expect null.
    EXPECT_EQ(nav->Crowd(), nullptr);
}

TEST_F(NavSystemTest, AgentJoinsWhereItsCreatorPutItAndWalksToItsDestination) {
    BuildGroundWithObstacle();
    NavAgent& agent = MakeAgent({0, 0, 0});
    agent.GetTransform().SetPosition({-10, 0, -5});  // moved right after creation, as creators do
    // No frame runs between here and the crowd position check, so joining must not wait for one.
    // It must not happen at creation either, or the crowd would have the agent at (0, 0, 0)
    // instead of (-10, 0, -5).
    ASSERT_TRUE(agent.SetDestination({10, 0, -5}));
    ASSERT_TRUE(agent.IsOnNavMesh());
    EXPECT_LT(FlatDistance(nav->Crowd()->Position(agent.Handle()), {-10, 0, -5}), 1e-3f);
    EXPECT_TRUE(agent.PathPending());

    // Paths are answered while a frame runs, hence pending before this line and not after it. The
    // straight line along z = -5 misses the obstacle at z 6 to 10, so the path is 20 long, less
    // what the agent walks in this frame.
    RunFrames(1);
    EXPECT_FALSE(agent.PathPending());
    EXPECT_NEAR(agent.RemainingDistance(), 20.0f, 0.1f);
    ASSERT_TRUE(RunUntil([&] { return agent.RemainingDistance() < 0.01f; }, 10.0f));
    RunFrames(1);
    EXPECT_LT(FlatDistance(agent.GetTransform().Position(), {10, 0, -5}), 0.05f) << "the object follows";
    EXPECT_LT(glm::length(agent.Velocity()), 0.2f);
}

TEST_F(NavSystemTest, DestinationOffTheMeshIsReachedAtTheNearestWalkablePoint) {
    BuildGroundWithObstacle();
    NavAgent& agent = MakeAgent({10, 0, -5});
    agent.SetDestination({35, 0, -5});
    ASSERT_TRUE(RunUntil([&] { return !agent.PathPending() && agent.RemainingDistance() < 0.01f; }, 10.0f));
    RunFrames(1);
    // The expected end is asked of the mesh instead of written as a number, since where it stops
    // short of x = 20 depends on the build.
    const glm::vec3 edge = *nav->Mesh()->NearestWalkablePoint({35, 0, -5});
    EXPECT_GT(edge.x, 19.0f) << "the mesh ends about an agent radius inside the ground's edge at x = 20";
    EXPECT_LT(FlatDistance(agent.GetTransform().Position(), edge), 0.05f);
    EXPECT_EQ(*agent.Destination(), glm::vec3(35, 0, -5)) << "the point as given";
}

TEST_F(NavSystemTest, AgentWaitsOffTheMeshUntilOneIsBuilt) {
    NavAgent& agent = MakeAgent({-10, 0, -5});
    agent.SetDestination({10, 0, -5});
    RunFrames(10);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_TRUE(agent.PathPending());
    // Infinity, not 0, keeps a check such as RemainingDistance() < 0.01f from taking a waiting
    // agent for one that has arrived.
    EXPECT_EQ(agent.RemainingDistance(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(agent.GetTransform().Position(), glm::vec3(-10, 0, -5));

    BuildGroundWithObstacle();
    // No frame has run since the rebuild, so Rebuild itself has to place the agents that were
    // waiting. The destination given before there was a mesh must still count, which the walk past
    // x = 0 shows.
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_TRUE(RunUntil([&] { return agent.GetTransform().Position().x > 0.0f; }, 10.0f));
}

TEST_F(NavSystemTest, WithoutANavSystemAgentsStayInert) {
    // The system leaves the loop before it is destroyed, the order NavWorld's destructor keeps
    // too. That destructor skips a null nav, so resetting it here is allowed.
    loop->RemoveSystem(*nav);
    nav.reset();
    NavAgent& agent = MakeAgent({1, 0, 2});
    // Accepted even with nobody to plan a path: the destination is kept and the path stays
    // pending.
    EXPECT_TRUE(agent.SetDestination({10, 0, 2}));
    RunFrames(30);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_TRUE(agent.PathPending());
    EXPECT_EQ(agent.RemainingDistance(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(agent.GetTransform().Position(), glm::vec3(1, 0, 2));
}

TEST_F(NavSystemTest, SystemGoingFirstLeavesItsAgentsInertInsteadOfDangling) {
    BuildGroundWithObstacle();
    NavAgent& agent = MakeAgent({-10, 0, -5});
    agent.SetDestination({10, 0, -5});
    RunFrames(5);
    loop->RemoveSystem(*nav);
    nav.reset();
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
    // This agent was in the crowd when the system went away. Taking a new destination and being
    // destroyed both have to work without reaching for that crowd.
    agent.SetDestination({0, 0, 0});
    scene->Destroy(agent.Object());
    RunFrames(1);
}

TEST_F(NavSystemTest, AgentsMadeBeforeTheSystemAreFoundWhenTheMeshIsBuilt) {
    loop->RemoveSystem(*nav);
    nav.reset();
    NavAgent& agent = MakeAgent({-10, 0, -5});
    // The agent is older than this system and so cannot have registered with it when it was made.
    // The system has to find it in the scene, by the end of Rebuild at the latest.
    nav = std::make_unique<engine::NavSystem>(*scene);
    loop->AddSystem(*nav);
    BuildGroundWithObstacle();
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_EQ(nav->AgentCount(), 1);
}

TEST_F(NavSystemTest, DestroyingOrDisablingTheObjectTakesTheAgentOutOfTheCrowd) {
    BuildGroundWithObstacle();
    NavAgent& doomed = MakeAgent({-10, 0, -5}, "doomed");
    NavAgent& paused = MakeAgent({10, 0, -5}, "paused");
    RunFrames(1);
    ASSERT_EQ(nav->Crowd()->AgentCount(), 2);
    // Copied now because the agent cannot be asked for it once its object is destroyed. The old
    // handle must then be answered with false, not with some other agent.
    const engine::NavAgentHandle doomedHandle = doomed.Handle();

    scene->Destroy(doomed.Object());
    paused.Object().SetActive(false);
    RunFrames(1);
    EXPECT_FALSE(nav->Crowd()->Contains(doomedHandle));
    EXPECT_EQ(nav->Crowd()->AgentCount(), 0);
    EXPECT_EQ(nav->AgentCount(), 0);

    // Deactivating took the agent out just as destroying did, so the counts fell from 2 to 0.
    // Activating the object again has to bring back this one alone.
    paused.Object().SetActive(true);
    RunFrames(1);
    EXPECT_TRUE(paused.IsOnNavMesh());
    EXPECT_EQ(nav->Crowd()->AgentCount(), 1);
}

TEST_F(NavSystemTest, MovingTheObjectFromOutsidePutsTheAgentThereAndKeepsItsDestination) {
    BuildGroundWithObstacle();
    NavAgent& agent = MakeAgent({-10, 0, -5});
    agent.SetDestination({10, 0, -5});
    RunFrames(10);
    agent.GetTransform().SetPosition({5, 0, 5});
    RunFrames(1);
    // The tolerance leaves room for what the agent walks within the same frame. The new spot is
    // open ground, as the obstacle covers only x -2 to 2 and z 6 to 10.
    EXPECT_LT(FlatDistance(nav->Crowd()->Position(agent.Handle()), {5, 0, 5}), 0.2f);
    EXPECT_EQ(*agent.Destination(), glm::vec3(10, 0, -5));
    EXPECT_TRUE(RunUntil([&] { return !agent.PathPending() && agent.RemainingDistance() < 0.05f; }, 10.0f));
}

TEST_F(NavSystemTest, RebuildingKeepsAgentsWalkingToTheirDestinations) {
    BuildGroundWithObstacle();
    NavAgent& agent = MakeAgent({-10, 0, -5});
    agent.SetDestination({10, 0, -5});
    RunFrames(30);
    const float x = agent.GetTransform().Position().x;
    ASSERT_EQ(nav->Rebuild().Error(), "");
    EXPECT_TRUE(agent.IsOnNavMesh());
    // No frame runs between reading x and this check, so a difference could only come from the
    // rebuild losing the agent's place.
    EXPECT_NEAR(nav->Crowd()->Position(agent.Handle()).x, x, 1e-3f);
    EXPECT_TRUE(RunUntil([&] { return !agent.PathPending() && agent.RemainingDistance() < 0.05f; }, 10.0f));
}

TEST_F(NavSystemTest, RadiusAndHeightAreScaledByTheObjectWhenItJoins) {
    BuildGroundWithObstacle();
    NavAgent& agent = MakeAgent({0, 0, 0});
    // Set after creation but before the agent joins, so it has to be read at the join. X and Z are
    // equal, as a radius has only one value, while the different Y shows that height follows its
    // own axis.
    agent.GetTransform().SetLocalScale({2, 3, 2});
    agent.SetDestination({1, 0, 0});
    const engine::NavAgentParams params = nav->Crowd()->Params(agent.Handle());
    EXPECT_FLOAT_EQ(params.radius, 2.0f * agent.Radius());
    EXPECT_FLOAT_EQ(params.height, 3.0f * agent.Height());
}

TEST_F(NavSystemTest, AngularSpeedTurnsTheObjectTowardItsMotionAtThatRate) {
    BuildGroundWithObstacle();
    struct Case {
        float degreesPerSecond;
        float maxTurnAfterHalfASecond;
    };
    // The expected turn is speed times half a second, stopped at the quarter turn once the object
    // faces its motion: 60 gives 30 degrees, while 720 would give 360 and ends at 90. At 0 the
    // agent walks sideways without turning.
    for (Case c : {Case{0.0f, 0.0f}, Case{60.0f, 30.0f}, Case{720.0f, 90.0f}}) {
        NavAgent& agent = MakeAgent({-10, 0, -10});
        agent.SetAngularSpeed(c.degreesPerSecond);
        agent.SetDestination({10, 0, -10});  // along +X, a quarter turn from the object's +Z
        RunSeconds(0.5f);
        const glm::vec3 forward = agent.GetTransform().Forward();
        // Forward starts at +Z, so its z is the cosine of the turn. Rounding can push it just past
        // 1, where acos would return NaN, hence the clamp.
        const float turned = glm::degrees(std::acos(glm::clamp(forward.z, -1.0f, 1.0f)));
        EXPECT_LE(turned, c.maxTurnAfterHalfASecond + 0.5f) << c.degreesPerSecond;
        EXPECT_GE(turned, c.maxTurnAfterHalfASecond - 2.0f) << c.degreesPerSecond;
        EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
        // Gone before the next round, so that each agent starts on the same spot with no neighbour
        // to avoid.
        scene->Destroy(agent.Object());
        RunFrames(1);
    }
}

TEST_F(NavSystemTest, ObstaclesOnInactiveObjectsCutTheGroundOnlyWhenTheyAskToBeIncluded) {
    AddGround();
    engine::NavMeshObstacle& hidden = AddObstacle({0, 1, 8});
    engine::NavMeshObstacle& shownLater = AddObstacle({0, 1, -8});
    hidden.Object().SetActive(false);
    shownLater.Object().SetActive(false);
    shownLater.SetIncludeWhileInactive(true);
    ASSERT_EQ(nav->Rebuild().Error(), "");
    EXPECT_TRUE(nav->Mesh()->IsWalkable({0, 0, 8})) << "an inactive obstacle is left out";
    EXPECT_FALSE(nav->Mesh()->IsWalkable({0, 0, -8})) << "one kept for when its object shows";

    // The flag speaks for an inactive object, not for a disabled component. With both in play the
    // obstacle is left out.
    shownLater.SetEnabled(false);
    ASSERT_EQ(nav->Rebuild().Error(), "");
    EXPECT_TRUE(nav->Mesh()->IsWalkable({0, 0, -8})) << "a switched-off obstacle cuts nothing";
}

TEST_F(NavSystemTest, BakedMeshIsUsedWhileTheSceneStillMatchesItAndBuiltAfreshOtherwise) {
    const std::string bake = (std::filesystem::path(TestTempDir()) / "nav-system-test.navmesh").string();
    // Clears what an earlier run may have left; a file that is not there is no error for this
    // call.
    std::filesystem::remove(bake);
    AddGround();
    engine::NavMeshObstacle& obstacle = AddObstacle();
    // No bake file is set yet, so this mesh is certainly built from the scene, and its polygon
    // count can serve as the reference for the loaded one.
    ASSERT_EQ(nav->Rebuild().Error(), "");
    ASSERT_EQ(engine::NavMeshBakeFile::Write(bake, *nav->Mesh()).Error(), "");
    const int polygons = nav->Mesh()->PolygonCount();

    nav->SetBakeFile(bake);
    ASSERT_EQ(nav->Rebuild().Error(), "");
    EXPECT_TRUE(nav->MeshCameFromBake());
    EXPECT_EQ(nav->Mesh()->PolygonCount(), polygons);
    EXPECT_FALSE(nav->Mesh()->IsWalkable({0, 0, 8})) << "the baked obstacle";

    // Whoever launches the scene hears of a bake that no longer fits, but not of a missing one.
    auto rebuildSaying = [&] {
        // Each rebuild must succeed whatever the state of the bake, so a bake that was passed over
        // shows only on stderr. Reading the captured text also ends the capture, and gtest allows
        // just one at a time.
        testing::internal::CaptureStderr();
        EXPECT_EQ(nav->Rebuild().Error(), "");
        return testing::internal::GetCapturedStderr();
    };
    obstacle.GetTransform().SetPosition({0, 1, -8});
    const std::string staleWarning = rebuildSaying();
    EXPECT_NE(staleWarning.find("nav-system-test.navmesh: navmesh bytes: stale"), std::string::npos)
        << staleWarning;
    EXPECT_FALSE(nav->MeshCameFromBake()) << "stale: the obstacle moved";
    EXPECT_TRUE(nav->Mesh()->IsWalkable({0, 0, 8}));
    EXPECT_FALSE(nav->Mesh()->IsWalkable({0, 0, -8}));

    // Back where it stood when the bake was written, so the scene matches again and only the cut
    // file can be the reason for building afresh.
    obstacle.GetTransform().SetPosition({0, 1, 8});
    std::filesystem::resize_file(bake, 100);
    EXPECT_NE(rebuildSaying().find("navmesh bytes: truncated"), std::string::npos);
    EXPECT_FALSE(nav->MeshCameFromBake()) << "a corrupt bake is passed over";
    EXPECT_FALSE(nav->Mesh()->IsWalkable({0, 0, 8}));
    std::filesystem::remove(bake);
    EXPECT_EQ(rebuildSaying(), "");
    EXPECT_FALSE(nav->MeshCameFromBake()) << "no bake at all";
}

// The whole ".scene.json" goes, not just the last extension, so the result is Main.navmesh and not
// Main.scene.navmesh. A plain ".json" works too, and the directory is kept as given.
TEST(NavMeshBakeFile, LivesBesideTheSceneFileUnderTheScenesName) {
    EXPECT_EQ(engine::NavMeshBakeFile::PathFor("assets/scenes/Main.scene.json"),
              "assets/scenes/Main.navmesh");
    EXPECT_EQ(engine::NavMeshBakeFile::PathFor("/tmp/Level.json"), "/tmp/Level.navmesh");
}
