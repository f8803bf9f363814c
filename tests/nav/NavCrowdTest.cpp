/*
 * Moves agents over small navigation meshes in fixed updates and checks what the crowd reports
 * about them. Setting a destination leaves the path pending until an update has planned it; after
 * that the remaining distance tells how far the agent still has to go. The tests therefore wait
 * for the pending state to end before they trust a small distance as an arrival. Handles are the
 * only link to an agent, and the tests follow them through removal, slot reuse and growth of the
 * crowd. Most share the fixture's ground with one box, and the others build a mesh or crowd that
 * suits their case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/nav/NavCrowd.h"
#include "nav/NavTestWorld.h"
#include "support/DeathTests.h"

using engine::NavAgentHandle;
using engine::NavCrowd;

namespace {

// Counts of updates read as time: 60 are one second, 600 are ten.
constexpr float Step = 1.0f / 60.0f;

class NavCrowdTest : public testing::Test {
protected:
    // A mesh that failed to build ends the test here, before its body runs.
    void SetUp() override { ASSERT_NE(_mesh, nullptr); }

    // Runs fixed steps until `done` holds; returns how many it took, or -1 if `maxSteps` ran out.
    template <typename Done>
    int StepUntil(Done done, int maxSteps) {
        // The condition is tested before each update, so 0 means it held from the start.
        // Predicates that record something run once per update and once more at the end.
        for (int i = 0; i < maxSteps; ++i) {
            if (done()) return i;
            _crowd.Update(Step);
        }
        return done() ? maxSteps : -1;
    }

    // Must stay above the crowd, which is built from it: members are initialised in the order they
    // are declared.
    std::shared_ptr<engine::NavMesh> _mesh = navtest::BuildGroundWithObstacle();
    NavCrowd _crowd{_mesh};
};

}  // namespace

TEST_F(NavCrowdTest, AgentsStandOnTheMeshWhereTheyAreCreated) {
    // Three units above the ground, so the expected height of 0 shows that the agent was dropped
    // onto the mesh.
    const NavAgentHandle high = _crowd.AddAgent({10.0f, 3.0f, -6.0f});
    EXPECT_NEAR(glm::distance(_crowd.Position(high), glm::vec3(10.0f, 0.0f, -6.0f)), 0.0f, 1e-3f);
    // Created inside the obstacle, an agent is put just outside it.
    const NavAgentHandle buried = _crowd.AddAgent({3.5f, 0.0f, 1.0f});
    EXPECT_FALSE(navtest::InsideObstacleFootprint(_crowd.Position(buried)));
    EXPECT_TRUE(_mesh->IsWalkable(_crowd.Position(buried)));
    EXPECT_EQ(_crowd.Velocity(high), glm::vec3(0.0f));
    EXPECT_EQ(_crowd.RemainingDistance(high), 0.0f) << "no destination yet";
    EXPECT_FALSE(_crowd.IsPathPending(high));
}

TEST_F(NavCrowdTest, AgentWalksAroundTheObstacleAndArrives) {
    const glm::vec3 goal{10.0f, 0.0f, 1.0f};
    const NavAgentHandle agent = _crowd.AddAgent({-10.0f, 0.0f, 0.0f});
    ASSERT_TRUE(_crowd.SetDestination(agent, goal));
    // While the path is pending, the distance need not be that of the real route, so the first
    // reading has to wait.
    ASSERT_GE(StepUntil([&] { return !_crowd.IsPathPending(agent); }, 30), 0);
    // Around the 8 x 8 box, not through it: longer than the straight 20 units.
    const float first = _crowd.RemainingDistance(agent);
    EXPECT_GT(first, 21.0f);
    EXPECT_LT(first, 26.0f);

    // The lambda below checks each update against the one before. The slack of 0.05 lets small
    // corrections of the route pass, but not a real detour.
    float last = first;
    bool enteredObstacle = false;
    const int steps = StepUntil(
        [&] {
            const float remaining = _crowd.RemainingDistance(agent);
            EXPECT_LE(remaining, last + 0.05f) << "the remaining distance only shrinks";
            last = remaining;
            enteredObstacle = enteredObstacle || navtest::InsideObstacleFootprint(_crowd.Position(agent));
            return remaining <= 0.01f;
        },
        1200);
    EXPECT_FALSE(enteredObstacle);
    // 22-23 units at 3.5 units/s is under 7 s; the slow final approach is included in the bound.
    ASSERT_GE(steps, 0) << "still " << _crowd.RemainingDistance(agent) << " to go";
    // Nine seconds, against the 1200 updates the loop would allow.
    EXPECT_LT(steps, 9 * 60);
    EXPECT_NEAR(glm::distance(_crowd.Position(agent), goal), 0.0f, 0.02f);
    EXPECT_LT(glm::length(_crowd.Velocity(agent)), 0.2f);
}

// A two-billion-unit guest once stalled Detour's neighbour grid in its first update.
TEST_F(NavCrowdTest, AgentWiderThanTheCrowdAllowsWalksAsTheWidestAndStillArrives) {
    engine::NavAgentParams giant;
    giant.radius = 2.0e9f;
    const NavAgentHandle agent = _crowd.AddAgent({-10.0f, 0.0f, 10.0f}, giant);
    // The limit applies on creation and again in SetParams, and the stored value is the limited
    // one, not the one passed in.
    EXPECT_EQ(_crowd.Params(agent).radius, _crowd.LargestAgentRadius());
    giant.radius = 1.0e30f;
    _crowd.SetParams(agent, giant);
    EXPECT_EQ(_crowd.Params(agent).radius, _crowd.LargestAgentRadius());
    ASSERT_TRUE(_crowd.SetDestination(agent, {-10.0f, 0.0f, 14.0f}));
    // Both conditions count: the distance alone could be read before the route exists.
    EXPECT_GE(
        StepUntil([&] { return _crowd.RemainingDistance(agent) <= 0.05f && !_crowd.IsPathPending(agent); },
                  600),
        0);
}

TEST_F(NavCrowdTest, WalkingAgentReportsItsActualVelocity) {
    const NavAgentHandle agent = _crowd.AddAgent({-10.0f, 0.0f, 10.0f});
    _crowd.SetParams(agent, {2.0f, 4.0f, 0.4f, 2.0f});
    EXPECT_EQ(_crowd.Params(agent).speed, 2.0f);
    EXPECT_EQ(_crowd.Params(agent).acceleration, 4.0f);
    _crowd.SetDestination(agent, {10.0f, 0.0f, 10.0f});
    // From rest, one update can add 4 / 60, about 0.067 units/s, so a jump to full speed would
    // fail here.
    _crowd.Update(Step);
    // Acceleration-limited start: one step of 4 units/s^2.
    EXPECT_NEAR(glm::length(_crowd.Velocity(agent)), 4.0f * Step, 1e-3f);
    // Full speed takes 2 / 4 = 0.5 s, or 30 updates. After two seconds the agent has covered about
    // 4 of its 20 units and is far from slowing down.
    for (int i = 0; i < 120; ++i) _crowd.Update(Step);
    const glm::vec3 velocity = _crowd.Velocity(agent);
    EXPECT_NEAR(glm::length(velocity), 2.0f, 0.05f);
    EXPECT_GT(velocity.x, 1.9f);
    const glm::vec3 before = _crowd.Position(agent);
    _crowd.Update(Step);
    // The reported velocity has to match the distance really covered in the next update, not just
    // the speed that was asked for.
    EXPECT_NEAR(glm::distance(_crowd.Position(agent), before + velocity * Step), 0.0f, 0.01f);
}

TEST_F(NavCrowdTest, DestinationInsideTheObstacleIsReachedAtItsNearestWalkablePoint) {
    const NavAgentHandle agent = _crowd.AddAgent({12.0f, 0.0f, 0.5f});
    const glm::vec3 buried{3.0f, 0.0f, 0.5f};
    _crowd.SetDestination(agent, buried);
    // The given point is kept unchanged even though the agent can't stand there; only the route
    // ends at the nearest walkable point.
    EXPECT_EQ(_crowd.Destination(agent), buried) << "the destination reads back as given";
    ASSERT_GE(
        StepUntil([&] { return !_crowd.IsPathPending(agent) && _crowd.RemainingDistance(agent) <= 0.4f; },
                  600),
        0);
    // Worked out from the mesh independently of the crowd, as the place where the agent should end
    // up. The limit of 0.45 goes with the 0.4 still left when the loop stops.
    const glm::vec3 stop = *_mesh->NearestWalkablePoint(buried);
    EXPECT_LT(glm::distance(_crowd.Position(agent), stop), 0.45f);
    EXPECT_FALSE(navtest::InsideObstacleFootprint(_crowd.Position(agent)));
}

TEST_F(NavCrowdTest, AgentSentPastTheMeshBorderStopsOnItAndStandsStill) {
    const NavAgentHandle agent = _crowd.AddAgent({10.0f, 0.0f, 10.0f});
    _crowd.SetDestination(agent, {30.0f, 0.0f, 10.0f});
    ASSERT_GE(
        StepUntil([&] { return !_crowd.IsPathPending(agent) && _crowd.RemainingDistance(agent) <= 0.01f; },
                  600),
        0);
    // Checks each update for two seconds, since an agent jittering on the spot could look still at
    // a single reading.
    for (int s = 0; s < 120; ++s) {
        _crowd.Update(Step);
        ASSERT_LT(glm::length(_crowd.Velocity(agent)), 0.01f) << "no trembling at the border, step " << s;
    }
    EXPECT_NEAR(_crowd.Position(agent).x, _mesh->NearestWalkablePoint({30.0f, 0.0f, 10.0f})->x, 0.01f);
}

TEST_F(NavCrowdTest, PathIsPendingRightAfterADestinationIsSet) {
    const NavAgentHandle agent = _crowd.AddAgent({-15.0f, 0.0f, -15.0f});
    EXPECT_FALSE(_crowd.IsPathPending(agent));
    _crowd.SetDestination(agent, {15.0f, 0.0f, 15.0f});
    // Read before any update: setting a destination marks the path as pending by itself.
    EXPECT_TRUE(_crowd.IsPathPending(agent));
    const int steps = StepUntil([&] { return !_crowd.IsPathPending(agent); }, 60);
    // At least one update is needed; 0 would mean the path was never pending.
    EXPECT_GE(steps, 1);
    // The agent already has a route at this point, and the new destination must not pass off the
    // old route as its own.
    _crowd.SetDestination(agent, {-15.0f, 0.0f, 15.0f});
    EXPECT_TRUE(_crowd.IsPathPending(agent)) << "a new destination plans again";
}

TEST(NavCrowd, AgentsWaitingForThePathQueueStayPendingAndNeverLookArrived) {
    // A corridor with walls from alternate sides: long winding routes that Detour plans a few per
    // update, so most of 30 agents asking at once wait their turn.
    engine::NavMeshBuilder builder;
    builder.AddPlane({0.0f, 0.0f, 0.0f}, {80.0f, 20.0f});
    for (int i = 0; i < 18; ++i) {
        // The floor spans z from -10 to 10. A wall centred at -3 covers -10 to 4 and one at 3
        // covers -4 to 10, so the gaps lie on alternate sides and an agent must cross over between
        // walls.
        const float side = (i % 2 == 0) ? -3.0f : 3.0f;
        builder.AddObstacle({{-34.0f + 4.0f * static_cast<float>(i), 1.0f, side}, {1.0f, 2.0f, 14.0f}});
    }
    NavCrowd crowd(builder.Build().Value());
    std::vector<NavAgentHandle> agents;
    for (int i = 0; i < 30; ++i) {
        agents.push_back(crowd.AddAgent({-38.0f, 0.0f, -6.0f + 0.4f * static_cast<float>(i)}));
        crowd.SetDestination(agents.back(), {38.0f, 0.0f, 0.0f});
    }
    int maxPendingUpdates = 0;
    for (int update = 1; update <= 100; ++update) {
        crowd.Update(Step);
        for (NavAgentHandle agent : agents) {
            if (!crowd.IsPathPending(agent)) continue;
            // Ends up as the last update in which some agent was still waiting.
            maxPendingUpdates = update;
            // The straight way from x = -38 to 38 is 76 units, so a waiting agent must not report
            // a short distance that looks like an arrival.
            EXPECT_GT(crowd.RemainingDistance(agent), 70.0f)
                << "a pending route is measured at least straight";
        }
    }
    EXPECT_GT(maxPendingUpdates, 1) << "some agents waited for the queue";
    EXPECT_LT(maxPendingUpdates, 100) << "all routes were planned in the end";
    // Twice the straight distance and more, which shows that the planned, winding route is now
    // being measured.
    for (NavAgentHandle agent : agents) EXPECT_GT(crowd.RemainingDistance(agent), 150.0f);
}

TEST_F(NavCrowdTest, RemovedAgentsHandleIsGoneEvenAfterItsSlotIsReused) {
    const NavAgentHandle first = _crowd.AddAgent({-10.0f, 0.0f, 10.0f});
    EXPECT_TRUE(_crowd.Contains(first));
    EXPECT_TRUE(_crowd.RemoveAgent(first));
    EXPECT_FALSE(_crowd.Contains(first));
    EXPECT_FALSE(_crowd.RemoveAgent(first));

    const NavAgentHandle second = _crowd.AddAgent({10.0f, 0.0f, 10.0f});
    // With equal indices, the checks below show that the index alone does not make a handle valid.
    EXPECT_EQ(second.index, first.index) << "the slot is reused";
    EXPECT_FALSE(_crowd.Contains(first));
    EXPECT_TRUE(_crowd.Contains(second));
    // A default-made handle stands for no agent, even while the crowd has one.
    EXPECT_FALSE(_crowd.Contains(NavAgentHandle{}));
    EXPECT_EQ(_crowd.AgentCount(), 1);
}

TEST_F(NavCrowdTest, AgentsListsEveryAgentInTheOrderTheCrowdUpdatesThem) {
    const NavAgentHandle first = _crowd.AddAgent({-10.0f, 0.0f, 10.0f});
    const NavAgentHandle second = _crowd.AddAgent({10.0f, 0.0f, 10.0f});
    const NavAgentHandle third = _crowd.AddAgent({10.0f, 0.0f, -10.0f});
    ASSERT_TRUE(_crowd.RemoveAgent(first));
    // Takes the first agent's place at the front of the crowd.
    const NavAgentHandle fourth = _crowd.AddAgent({-10.0f, 0.0f, -10.0f});
    // The new agent is listed first although it was added last: the order is that of the places in
    // the crowd, not of creation.
    EXPECT_EQ(_crowd.Agents(), (std::vector<NavAgentHandle>{fourth, second, third}));
    ASSERT_TRUE(_crowd.RemoveAgent(second));
    // A removal leaves the others in their order and does not move the last agent into the gap.
    EXPECT_EQ(_crowd.Agents(), (std::vector<NavAgentHandle>{fourth, third}));
}

using NavCrowdDeathTest = NavCrowdTest;

TEST_F(NavCrowdDeathTest, CallsWithAGoneAgentOrAnotherCrowdsAgentStopAtTheCallAlsoAfterItsSlotIsReused) {
    // Skips the test where a broken precondition does not stop the program, as there would be no
    // death to observe.
    SKIP_UNLESS_PRECONDITIONS_STOP();
    const NavAgentHandle first = _crowd.AddAgent({-10.0f, 0.0f, 10.0f});
    _crowd.RemoveAgent(first);
    const NavAgentHandle second = _crowd.AddAgent({10.0f, 0.0f, 10.0f});
    ASSERT_EQ(second.index, first.index);

    // The text is a pattern matched against the error output, so rewording the message in the
    // crowd breaks these tests.
    EXPECT_DEATH_IF_SUPPORTED(_crowd.Position(first), "stale or null handle");
    EXPECT_DEATH_IF_SUPPORTED(_crowd.SetDestination(first, {0.0f, 0.0f, 10.0f}), "stale or null handle");
    EXPECT_DEATH_IF_SUPPORTED(_crowd.Velocity(NavAgentHandle{}), "stale or null handle");
    // Built on the same mesh, so only the crowd differs and the handle has to be told apart by its
    // owner.
    NavCrowd other{_mesh};
    const NavAgentHandle foreign = other.AddAgent({10.0f, 0.0f, 10.0f});
    EXPECT_DEATH_IF_SUPPORTED(_crowd.Position(foreign), "a handle of another map");
    // The dying calls run in a child process, so the crowd here is untouched and its live agent is
    // still known.
    EXPECT_TRUE(_crowd.Contains(second));
}

TEST_F(NavCrowdTest, UnreachableDestinationNeverLooksArrived) {
    // Two islands 6 units apart: the agent walks to the near shore and stops there.
    engine::NavMeshBuilder builder;
    // Ten units wide each, the islands end at x = -3 and start at x = 3.
    builder.AddPlane({-8.0f, 0.0f, 0.0f}, {10.0f, 10.0f});
    builder.AddPlane({8.0f, 0.0f, 0.0f}, {10.0f, 10.0f});
    const auto islands = builder.Build().Value();
    NavCrowd crowd(islands);
    const NavAgentHandle agent = crowd.AddAgent({-8.0f, 0.0f, 0.0f});
    crowd.SetDestination(agent, {8.0f, 0.0f, 0.0f});
    for (int i = 0; i < 600; ++i) crowd.Update(Step);
    EXPECT_FALSE(crowd.IsPathPending(agent));
    // The point lies in the gap, 1 unit from the near island and 5 from the far one, so it snaps
    // to the near shore.
    const glm::vec3 shore = *islands->NearestWalkablePoint({-2.0f, 0.0f, 0.0f});
    EXPECT_LT(glm::distance(crowd.Position(agent), shore), 0.05f) << "it walked right up to the shore";
    const float gap = 8.0f - crowd.Position(agent).x;
    // The distance is measured to the goal across the gap, roughly 11 units, and not to the shore
    // where the walk ends. An agent that can go no further is thus not taken for one that has
    // arrived.
    EXPECT_NEAR(crowd.RemainingDistance(agent), gap, 0.5f);
    EXPECT_GT(crowd.RemainingDistance(agent), 2.0f);
}

TEST_F(NavCrowdTest, FullCrowdGrowsAndEveryAgentKeepsWalking) {
    // Room for 16 only, so adding 300 agents forces the crowd to grow along the way.
    NavCrowd crowd(_mesh, 16);
    std::vector<NavAgentHandle> agents;
    std::vector<glm::vec3> starts;
    for (int i = 0; i < 300; ++i) {
        // A 20 x 15 grid of agents 1.2 apart on the -z half, each heading for the +z half.
        const glm::vec3 start{-11.4f + 1.2f * static_cast<float>(i % 20), 0.0f,
                              -18.0f + 0.9f * static_cast<float>(i / 20)};
        agents.push_back(crowd.AddAgent(start));
        // Read back instead of using `start`, because the crowd may place the agent slightly
        // differently on the mesh.
        starts.push_back(crowd.Position(agents.back()));
        crowd.SetDestination(agents.back(), start + glm::vec3(0.0f, 0.0f, 30.0f));
        // Eleven agents are set walking before the crowd outgrows its room, so growth has to carry
        // over agents in motion as well as resting ones.
        if (i == 10) {
            for (int s = 0; s < 30; ++s) crowd.Update(Step);
        }
    }
    EXPECT_EQ(crowd.AgentCount(), 300);
    EXPECT_GE(crowd.Capacity(), 300);
    for (int s = 0; s < 240; ++s) crowd.Update(Step);
    int moved = 0;
    for (size_t i = 0; i < agents.size(); ++i) {
        ASSERT_TRUE(crowd.Contains(agents[i])) << i;
        // One unit in four seconds is a low bar, chosen so that agents slowed by the dense crowd
        // still count while one that lost its route does not.
        moved += glm::distance(crowd.Position(agents[i]), starts[i]) > 1.0f ? 1 : 0;
    }
    EXPECT_EQ(moved, 300);
}

TEST_F(NavCrowdTest, GrowingKeepsWalkersMidStride) {
    NavCrowd crowd(_mesh, 4);
    std::vector<NavAgentHandle> walkers;
    for (int i = 0; i < 4; ++i) {
        // Four parallel lanes at z = -12, -4, 4 and 12, wide enough apart for the walkers not to
        // disturb each other.
        walkers.push_back(crowd.AddAgent({-15.0f, 0.0f, -12.0f + 8.0f * static_cast<float>(i)}));
        crowd.SetDestination(walkers.back(), {15.0f, 0.0f, -12.0f + 8.0f * static_cast<float>(i)});
    }
    // One second of walking, so that there is a route and a velocity to lose.
    for (int s = 0; s < 60; ++s) crowd.Update(Step);
    struct Snapshot {
        glm::vec3 position, velocity;
        float remaining;
    };
    std::vector<Snapshot> before;
    for (NavAgentHandle w : walkers) {
        before.push_back({crowd.Position(w), crowd.Velocity(w), crowd.RemainingDistance(w)});
    }

    // The fifth agent in a crowd for four: this call makes it grow, and the capacity doubles to 8.
    crowd.AddAgent({15.0f, 0.0f, 15.0f});
    ASSERT_EQ(crowd.Capacity(), 8);
    for (size_t i = 0; i < walkers.size(); ++i) {
        EXPECT_NEAR(glm::distance(crowd.Position(walkers[i]), before[i].position), 0.0f, 1e-4f);
        // Compared exactly, as no update has run and growing must carry the velocity over
        // unchanged.
        EXPECT_EQ(crowd.Velocity(walkers[i]), before[i].velocity);
        EXPECT_NEAR(crowd.RemainingDistance(walkers[i]), before[i].remaining, 1e-3f);
        EXPECT_FALSE(crowd.IsPathPending(walkers[i])) << "the route is kept, not planned again";
    }
    crowd.Update(Step);
    for (size_t i = 0; i < walkers.size(); ++i) {
        // An agent restarted from rest would have gained only one update's worth of speed by now,
        // far below 90 percent of its former velocity.
        EXPECT_GT(crowd.Velocity(walkers[i]).x, 0.9f * before[i].velocity.x) << "no restart from rest";
    }
}

TEST_F(NavCrowdTest, WarpMovesTheAgentAndDropsItsDestination) {
    const NavAgentHandle agent = _crowd.AddAgent({-10.0f, 0.0f, -10.0f});
    _crowd.SetDestination(agent, {10.0f, 0.0f, -10.0f});
    // Half a second under way, so the velocity and the route that Warp must drop really exist.
    for (int s = 0; s < 30; ++s) _crowd.Update(Step);
    ASSERT_TRUE(_crowd.Warp(agent, {12.0f, 2.0f, 12.0f}));
    EXPECT_TRUE(_crowd.Contains(agent));
    // The target was given at height 2; the agent lands on the ground below it.
    EXPECT_NEAR(glm::distance(_crowd.Position(agent), glm::vec3(12.0f, 0.0f, 12.0f)), 0.0f, 1e-3f);
    EXPECT_EQ(_crowd.Velocity(agent), glm::vec3(0.0f));
    EXPECT_FALSE(_crowd.Destination(agent).has_value());
    EXPECT_EQ(_crowd.RemainingDistance(agent), 0.0f);
    // Further updates show that nothing of the old route is left to pull the agent away.
    for (int s = 0; s < 30; ++s) _crowd.Update(Step);
    EXPECT_NEAR(glm::distance(_crowd.Position(agent), glm::vec3(12.0f, 0.0f, 12.0f)), 0.0f, 1e-3f);
}
