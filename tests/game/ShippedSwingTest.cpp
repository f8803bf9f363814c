#include <gtest/gtest.h>

#include <string>

#include "support/ShippedSceneWorld.h"

// The swing on the hinges is the game's showpiece: on every field of the shipped scene a tap makes
// the gondolas swing out visibly and back, and nothing a player can do tips one past 60 degrees.
namespace {
constexpr float VisibleSwingDegrees = 10.0f;
constexpr float MaxTiltDegrees = 60.0f;

class ShippedSwingTest : public ShippedSceneWorld, public testing::WithParamInterface<int> {
protected:
    float MaxTiltOver(float seconds) {
        float tilt = 0.0f;
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            RunFrames(1);
            tilt = std::max(tilt, MaxTiltNow());
        }
        return tilt;
    }
};
}  // namespace

TEST_P(ShippedSwingTest, OneTapSwingsTheFullWheelOutAndBack) {
    StartShippedGame();
    FillField(GetParam());
    RunSeconds(25.0f);  // the adds' pops and the start of the wheel die away
    const float resting = MaxTiltOver(5.0f);
    game->Boost();
    const float swing = MaxTiltOver(4.0f);
    RunSeconds(4.0f);
    const float after = MaxTiltOver(2.0f);
    EXPECT_GE(swing - resting, VisibleSwingDegrees) << "resting " << resting << ", swing " << swing;
    EXPECT_LE(swing, MaxTiltDegrees);
    EXPECT_LE(after, resting + 0.3f * (swing - resting)) << "the gondolas sway back after the boost";
}

// Taps in step with the swing pump it up the most; each period is tried on the full wheel.
TEST_P(ShippedSwingTest, TappingInAnyRhythmNeverTipsAGondolaPastSixtyDegrees) {
    StartShippedGame();
    FillField(GetParam());
    RunSeconds(10.0f);
    float worst = 0.0f;
    for (float period : {0.5f, 1.0f, 1.6f, 2.0f, 2.5f, 3.0f, 3.5f, 4.5f}) {
        for (int frame = 0; frame < 60 * 20; ++frame) {
            if (frame % static_cast<int>(period * 60.0f) == 0) game->Boost();
            RunFrames(1);
            worst = std::max(worst, MaxTiltNow());
        }
        RunSeconds(6.0f);
    }
    EXPECT_LE(worst, MaxTiltDegrees);
}

INSTANTIATE_TEST_SUITE_P(EveryField, ShippedSwingTest, testing::Values(0, 1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Field" + std::to_string(info.param + 1);
                         });

namespace {
class ShippedSpreeTest : public ShippedSceneWorld {};
}  // namespace

// Every purchase as fast as the buttons take them, with money to spare: Expands, Adds and then Merge
// after Merge, each landing kick on top of the last, while every press also boosts the wheel.
TEST_F(ShippedSpreeTest, BuyingAsFastAsTheButtonsAllowNeverTipsAGondolaPastSixtyDegrees) {
    StartShippedGame();
    ControlButtonsView& view = *game->ButtonsView();
    float worst = 0.0f;
    int merges = 0;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        SetMoney(100'000'000);
        if (frame % 2 == 0) {
            for (engine::Button* button : {view.ExpandButton(), view.AddButton(), view.MergeButton()})
                if (button->Interactable()) {
                    game->Boost();
                    merges += button == view.MergeButton();
                    button->Click();
                    break;
                }
        }
        RunFrames(1);
        worst = std::max(worst, MaxTiltNow());
    }
    EXPECT_EQ(game->ActiveFieldIndex(), 2);
    EXPECT_GT(merges, 100);
    EXPECT_LE(worst, MaxTiltDegrees);
}
