#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "bench/RecordingReplay.h"
#include "bench/ReplayDrift.h"
#include "nav/NavTestWorld.h"

// The benchmarks' libraries-alone replay stands in for the game's work only if it does what the
// engine's wrappers do with the same recording: these replay a small one both ways.
namespace {

engine::BodyDesc Kinematic(glm::vec3 position, glm::quat rotation, engine::ColliderDesc collider) {
    engine::BodyDesc desc;
    desc.type = engine::BodyType::Kinematic;
    desc.pose = {position, rotation};
    desc.colliders = {collider};
    return desc;
}

// A turning wheel carrying one arm, with a gondola hinged below the arm: two colliders, so its
// centre of mass is not its origin, swinging, damped and limited.
PhysicsSnapshot WheelWithGondola() {
    const glm::quat tilted = glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0));
    PhysicsSnapshot snapshot;
    snapshot.bodies.push_back({Kinematic({0, 5, 0}, tilted, {.radius = 1.0f})});
    snapshot.bodies.push_back(
        {Kinematic({2, 5, 0}, tilted, {.shape = engine::ColliderShape::Box, .size = glm::vec3(0.5f)})});
    engine::BodyDesc gondola;
    gondola.pose = {{2, 3, 0}, tilted};
    gondola.mass = 2.0f;
    gondola.colliders = {{.shape = engine::ColliderShape::Box},
                         {.position = {0.0f, -0.7f, 0.0f}, .radius = 0.3f}};
    gondola.filter = {2, ~2};
    snapshot.bodies.push_back({gondola, {0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.3f}});
    snapshot.hinges.push_back({2,
                               1,
                               {.anchor = {0, 1, 0},
                                .connectedAnchor = {0, -1, 0},
                                .axis = {0, 0, 1},
                                .limits = engine::HingeLimits{-30.0f, 30.0f},
                                .swingDamping = 0.3f}});
    snapshot.wheel = 0;
    snapshot.wheelRest = snapshot.bodies[0].desc.pose;
    const glm::quat toWheel = glm::inverse(tilted);
    snapshot.arms.push_back({1, toWheel * glm::vec3(2, 0, 0), toWheel * tilted});
    return snapshot;
}

// Two seconds at 60 frames per second: the wheel turns, walkers join, leave and get new goals, and
// more walkers stand in the crowd at once than its recorded capacity.
LoadRecording SmallRecording() {
    LoadRecording recording;
    recording.physics = WheelWithGondola();
    recording.mesh = navtest::BuildGroundWithObstacle();
    recording.crowdCapacity = 2;
    const engine::NavAgentParams walker;
    // Two walkers meet head-on and step round each other; one stops at the mesh's border.
    recording.agents = {{0, {-6, 0, -15}, walker, glm::vec3(6, 0, -15)},
                        {1, {6, 0, -15}, walker, glm::vec3(-6, 0, -15)},
                        {2, {0, 0, 15}, walker, std::nullopt}};
    for (int i = 0; i < 180; ++i) {
        LoadRecording::Frame frame{
            1.0f / 60.0f, i % 6 == 5 ? 0 : 1, 0.5f * static_cast<float>(i + 1), {}, {}, {}};
        if (i == 10) frame.joined.push_back({3, {-15, 0, 15}, walker, glm::vec3(-19.5f, 0, 19.5f)});
        if (i == 50) frame.goals.push_back({2, {10, 0, 15}});
        if (i == 150) frame.left.push_back(0);
        recording.frames.push_back(frame);
    }
    return recording;
}

TEST(RecordingReplay, LibrariesAloneEndEachFrameOnTheWrappersPoses) {
    const LoadRecording recording = SmallRecording();
    RawReplay raw(recording);
    WrappedReplay wrapped(recording);
    const engine::Pose gondolaAtStart = raw.PhysicsPart().PoseOf(2);
    glm::vec3 walkerAtStart;
    ASSERT_TRUE(raw.CrowdPart().PositionOf(1, walkerAtStart));
    int frame = 0;
    while (raw.Frame()) {
        ASSERT_TRUE(wrapped.Frame());
        ++frame;
        for (std::size_t body = 0; body < recording.physics.bodies.size(); ++body) {
            const engine::Pose a = raw.PhysicsPart().PoseOf(body), b = wrapped.PhysicsPart().PoseOf(body);
            ASSERT_EQ(a.position, b.position) << "body " << body << " after frame " << frame;
            ASSERT_EQ(a.rotation, b.rotation) << "body " << body << " after frame " << frame;
        }
        for (LoadRecording::AgentKey key = 0; key < recording.KeyCount(); ++key) {
            glm::vec3 a, b;
            const bool inRaw = raw.CrowdPart().PositionOf(key, a);
            ASSERT_EQ(inRaw, wrapped.CrowdPart().PositionOf(key, b)) << "agent " << key;
            if (inRaw) {
                ASSERT_EQ(a, b) << "agent " << key << " after frame " << frame;
            }
        }
    }
    EXPECT_FALSE(wrapped.Frame());
    EXPECT_EQ(raw.BodyCount(), 3u);
    EXPECT_EQ(wrapped.BodyCount(), 3u);
    EXPECT_EQ(raw.AgentCount(), 3);
    EXPECT_EQ(wrapped.AgentCount(), 3);
    EXPECT_EQ(raw.PoseChecksum(), wrapped.PoseChecksum());
    EXPECT_EQ(raw.CrowdChecksum(), wrapped.CrowdChecksum());
    // Not two replays standing still: the gondola swung and was carried, the walker walked.
    EXPECT_GT(glm::distance(raw.PhysicsPart().PoseOf(2).position, gondolaAtStart.position), 0.05f);
    glm::vec3 walkerAtEnd;
    ASSERT_TRUE(raw.CrowdPart().PositionOf(1, walkerAtEnd));
    EXPECT_GT(glm::distance(walkerAtEnd, walkerAtStart), 2.0f);
}

// The recording as a game that moved exactly like the wrapper replay would have recorded it.
LoadRecording WithWrappersAsTheGame(LoadRecording recording) {
    WrappedReplay wrapped(recording);
    for (LoadRecording::Frame& frame : recording.frames) {
        wrapped.Frame();
        for (std::size_t body = 0; body < recording.physics.bodies.size(); ++body)
            frame.bodies.push_back(wrapped.PhysicsPart().PoseOf(body).position);
        for (LoadRecording::AgentKey key = 0; key < recording.KeyCount(); ++key) {
            glm::vec3 position;
            if (wrapped.CrowdPart().PositionOf(key, position)) frame.walkers.push_back({key, position});
        }
    }
    return recording;
}

ReplayDrift RawDriftOver(const LoadRecording& recording) {
    RawReplay raw(recording);
    ReplayDrift drift;
    while (raw.Frame()) drift.Compare(raw, recording.frames[raw.FramesPlayed() - 1]);
    return drift;
}

TEST(RecordingReplay, DriftSaysHowFarTheReplayStoodFromTheGamesBodiesAndAgents) {
    const LoadRecording followed = WithWrappersAsTheGame(SmallRecording());
    const ReplayDrift none = RawDriftOver(followed);
    EXPECT_EQ(none.frames, 180);
    EXPECT_EQ(none.bodyMax, 0.0);
    EXPECT_EQ(none.agentMax, 0.0);
    EXPECT_EQ(none.agentsMissing, 0);
    EXPECT_GT(none.agentsCompared, 180 * 2);

    LoadRecording strayed = followed;
    strayed.frames[100].walkers[0].position.x += 3.0f;
    strayed.frames[120].bodies[2].y -= 0.5f;
    // A body the game no longer had is left out; an agent the replay does not have is counted.
    strayed.frames[130].bodies[1] = glm::vec3(std::numeric_limits<float>::quiet_NaN());
    strayed.frames[140].walkers.push_back({99, glm::vec3(0.0f)});
    const ReplayDrift drift = RawDriftOver(strayed);
    EXPECT_FLOAT_EQ(drift.agentMax, 3.0);
    EXPECT_NEAR(drift.AgentMean(), 3.0 / static_cast<double>(drift.agentsCompared), 1e-9);
    EXPECT_FLOAT_EQ(drift.bodyMax, 0.5);
    EXPECT_EQ(drift.agentsMissing, 1);
}

TEST(RecordingReplay, CountsTheMostAgentsAtOnceAndEveryKey) {
    const LoadRecording recording = SmallRecording();
    EXPECT_EQ(recording.PeakAgents(), 4);
    EXPECT_EQ(recording.KeyCount(), 4u);
}

}  // namespace
