#include <gtest/gtest.h>

#include <cmath>

#include "support/GameWorld.h"

namespace {
// A screen point above the HUD's buttons, where a press reaches no button.
constexpr glm::vec2 OpenScreen{270.0f, 300.0f};

// The game started with the clock where a long session would be, each case also from zero.
class LongRunGameTest : public GameWorld, public testing::WithParamInterface<double> {
protected:
    Game& StartLate(const GameSpec& spec = {}) {
        clock().StartAt(GetParam());
        return StartGame(spec);
    }
};
}  // namespace

TEST_P(LongRunGameTest, WheelTurnsAtItsSpeedAndThePhaseStaysWithinOneTurn) {
    Game& game = StartLate({.guestQueueLength = 0});
    const double startedAt = clock().Now();
    double turned = 0.0, last = game.CurrentCycleOffset();
    for (int frame = 0; frame < 25 * 60; ++frame) {
        RunFrames(1);
        const double phase = game.CurrentCycleOffset();
        ASSERT_GE(phase, 0.0);
        ASSERT_LT(phase, 1.0);
        ASSERT_NEAR(ActiveWheel().Wheel()->Angle(), phase * 360.0, 1e-3);
        const double step = phase - last;
        turned += step - std::floor(step);
        last = phase;
    }
    // 36 degrees a second: two and a half turns in 25 s, give or take the step the frames leave.
    const double seconds = clock().Now() - startedAt;
    EXPECT_NEAR(seconds, 25.0, 1e-9);
    EXPECT_NEAR(turned, 36.0 / 360.0 * 25.0, 36.0 / 360.0 * engine::Time::FixedDeltaTime + 1e-6);
}

TEST_P(LongRunGameTest, BoostLastsItsDurationToTheFrame) {
    constexpr float Frame = 1.0f / 16.0f;  // whole ticks, so the clock meets the end exactly
    Game& game = StartLate({.guestQueueLength = 0, .firstFrameSeconds = Frame});
    Press(OpenScreen, Frame);
    const double pressedAt = game.LastClickedTime();
    EXPECT_EQ(pressedAt, clock().FrameTime());
    while (clock().FrameTime() < pressedAt + parameters->_boostDuration - Frame) {
        ASSERT_TRUE(game.IsBoosting()) << "at " << clock().FrameTime() - pressedAt << " s";
        RunFrames(1, Frame);
    }
    EXPECT_TRUE(game.IsBoosting());
    RunFrames(1, Frame);
    EXPECT_EQ(clock().FrameTime() - pressedAt, parameters->_boostDuration);
    EXPECT_FALSE(game.IsBoosting());
}

TEST_P(LongRunGameTest, QueueGeneratesOneGuestPerInterval) {
    StartLate({.guestQueueLength = 10});
    // 0.35 s between guests, the first at once: nine intervals fit in 3.2 s, the tenth does not.
    RunSeconds(3.2f);
    EXPECT_EQ(QueueOf(0).WaitingGuests().size(), 10u);
}

// The riders' fares count from the moment they get off, all of them at once, for one turn.
TEST_P(LongRunGameTest, FaresCountInTheProfitSpeedForOneTurnOfTheWheel) {
    Game& game = StartLate({.guestQueueLength = 0});
    double leftAt = -1.0;
    engine::SubscriptionBag bag;
    bag.Add(exitGuests->OnGuestsExitedAsObservable().Subscribe([&](int) { leftAt = clock().Now(); }));
    GondolaAt(0).Passengers = 3;
    ASSERT_TRUE(RunUntil([&] { return leftAt >= 0.0; }, 10.0f));
    EXPECT_FLOAT_EQ(game.ProfitSpeed(), 30.0f / game.IncomeWindowSeconds()) << "before any fare has landed";
    ASSERT_TRUE(RunUntil([&] { return game.Income() == 30; }, 2.0f));
    RunUntil([&] { return clock().Now() >= leftAt + game.IncomeWindowSeconds() - FrameSeconds; }, 11.0f);
    EXPECT_FLOAT_EQ(game.ProfitSpeed(), 30.0f / game.IncomeWindowSeconds()) << "still in the window";
    RunFrames(2);
    EXPECT_EQ(game.ProfitSpeed(), 0.0f) << "a frame past one turn (ten seconds) after they left, they have left it";
}

INSTANTIATE_TEST_SUITE_P(StartTimes, LongRunGameTest, testing::Values(0.0, 1e7));
