#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/Waits.h"

namespace {
using engine::Time;

// A frame loop on an empty scene with the clock started where a long run would be by now.
class TimeTest : public testing::TestWithParam<double> {
protected:
    TimeTest() {
        world.GetTime().StartAt(GetParam());
        loop.AddSystem(tasks);
    }

    engine::TaskScheduler tasks;
    engine::World world;
    engine::Scene& scene = world.GetScene();
    engine::FrameLoop& loop = world.Loop();
};

// Notes the clock in every physics step.
class StepClock : public engine::Component {
public:
    void FixedUpdate() override { stepTimes.push_back(GetWorld().GetTime().Now()); }
    std::vector<double> stepTimes;
};

engine::Task WaitThenNote(engine::World& world, float seconds, std::vector<double>& resumedAt) {
    co_await engine::WaitSeconds(world, seconds);
    resumedAt.push_back(world.GetTime().Now());
}
}  // namespace

TEST_P(TimeTest, SixtyFramesOfASixtiethAreOneSecondAndFiftySteps) {
    const double start = GetParam();
    StepClock& clock = scene.CreateObject("clock").AddComponent<StepClock>();
    int steps = 0;
    for (int frame = 1; frame <= 600; ++frame) {
        loop.RunFrame(1.0 / 60.0);
        steps += loop.FixedStepsLastFrame();
        ASSERT_EQ(world.GetTime().FrameTicks() - Time::TicksOf(start), frame * (Time::TicksPerSecond / 60));
    }
    EXPECT_DOUBLE_EQ(world.GetTime().FrameTime(), start + 10.0);
    EXPECT_EQ(steps, 500);
    EXPECT_FLOAT_EQ(world.GetTime().DeltaTime(), 1.0f / 60.0f);
    ASSERT_EQ(clock.stepTimes.size(), 500u);
    for (size_t i = 0; i < clock.stepTimes.size(); ++i)
        ASSERT_NEAR(clock.stepTimes[i] - start, 0.02 * static_cast<double>(i + 1), 1e-9) << "step " << i;
}

TEST_P(TimeTest, FramesOfAnyLengthAddUpOnTheClock) {
    const double start = GetParam();
    // Frame lengths a window gives: not whole ticks, rounded to the nearest one.
    const std::vector<double> frames = {0.0123456, 0.0301, 0.016, 0.02, 0.1, 0.0005};
    double sum = 0.0;
    for (int round = 0; round < 100; ++round)
        for (double frame : frames) {
            loop.RunFrame(frame);
            sum += frame;
        }
    EXPECT_NEAR(world.GetTime().FrameTime() - start, sum, 600 * 0.5 / Time::TicksPerSecond);
    EXPECT_GT(world.GetTime().FrameTime(), start + sum - 1e-3) << "the clock did not stall";
}

TEST_P(TimeTest, WaitOfSecondsResumesOnTheFrameThatReachesItsEnd) {
    const double start = GetParam();
    std::vector<double> resumedAt;
    WaitThenNote(world, 0.35f, resumedAt);
    WaitThenNote(world, 1.0f, resumedAt);
    for (int frame = 0; frame < 120; ++frame) loop.RunFrame(1.0 / 60.0);
    ASSERT_EQ(resumedAt.size(), 2u);
    EXPECT_NEAR(resumedAt[0] - start, 21.0 / 60.0, 1e-9) << "0.35 s is 21 frames";
    EXPECT_NEAR(resumedAt[1] - start, 1.0, 1e-9);
}

// A float clock summed a frame at a time stalls at 2^19 s; 10^7 s is about four months of play.
INSTANTIATE_TEST_SUITE_P(StartTimes, TimeTest, testing::Values(0.0, 524288.0, 1e7));
