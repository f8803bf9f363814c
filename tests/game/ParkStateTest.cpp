/*
 * Checks what CaptureParkState takes from a running game: money, upgrade levels, gondola colours,
 * the active field and the times. Purchases are made through the HUD's buttons, and the captured
 * park is then compared with the game or with figures worked out by hand. The last test covers
 * equality between captures.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/ParkState.h"
#include "support/GameWorld.h"

namespace {
class ParkStateTest : public GameWorld {
protected:
    void Buy(engine::Button* button) {
        ASSERT_TRUE(button->Interactable());
        button->Click();
        RunFrames(1);
    }
    // Gives the colours in wheel order and in the type the captured park uses, so the two lists
    // compare directly.
    std::vector<ParkState::GondolaState> ActiveColors() const {
        std::vector<ParkState::GondolaState> colors;
        for (const auto& gondola : ActiveWheel().GetAllGondolas()) colors.push_back({gondola->Color()});
        return colors;
    }
};
}  // namespace

TEST_F(ParkStateTest, ANewParkHoldsTheStartMoneyLevelsAtZeroOneGondolaAndFieldZero) {
    StartGame({.initialMoney = 300});
    const ParkState park = CaptureParkState(*game);
    EXPECT_EQ(park.money, 300);
    // Vectors compare in order, so the levels must be captured as add, merge, expand.
    const std::vector<ParkState::UpgradeLevel> levels{{"add", 0}, {"merge", 0}, {"expand", 0}};
    EXPECT_EQ(park.levels, levels);
    ASSERT_EQ(park.gondolas.size(), 1u);
    EXPECT_EQ(park.gondolas[0].color, parameters->_initialGondolaColor);
    EXPECT_EQ(park.activeField, 0);
    EXPECT_FALSE(park.clearedAt);
}

TEST_F(ParkStateTest, ThePurchasesShowInTheLevelsTheGondolasTheirColoursAndTheField) {
    StartGame({.slots = {6, 6}, .initialMoney = 100000, .guestQueueLength = 0});
    ControlButtonsView& buttons = Buttons();
    for (int i = 0; i < 4; ++i) Buy(buttons.AddButton());
    // Taken before the merge, which removes two of the five gondolas and their colours with them.
    const auto beforeMerge = ActiveColors();
    Buy(buttons.MergeButton());
    Buy(buttons.ExpandButton());
    const ParkState park = CaptureParkState(*game);
    EXPECT_EQ(park.money, Money());
    const std::vector<ParkState::UpgradeLevel> levels{{"add", 4}, {"merge", 1}, {"expand", 1}};
    EXPECT_EQ(park.levels, levels);
    // Five gondolas, the last three merged into the first of them, which keeps its colour.
    const std::vector<ParkState::GondolaState> colors{beforeMerge[0], beforeMerge[1], beforeMerge[2]};
    EXPECT_EQ(park.gondolas, colors);
    EXPECT_NE(park.gondolas[0], park.gondolas[1]) << "each gondola has a colour of its own";
    EXPECT_EQ(park.activeField, 1);
}

TEST_F(ParkStateTest, TheClockCountsThisGameAndTheClearTimeAppearsOnceTheParkIsComplete) {
    StartGame({.slots = {2, 2}, .initialMoney = 100000, .guestQueueLength = 0});
    RunSeconds(2.0f);
    const ParkState early = CaptureParkState(*game);
    EXPECT_NEAR(early.playedSeconds, 2.0, 1e-9) << "counted from the frame in which the game started";
    EXPECT_FALSE(early.clearedAt);
    // Completion needs both purchases: the expansion reaches the last of two fields, and the add
    // fills the second of two slots.
    Buy(Buttons().ExpandButton());
    Buy(Buttons().AddButton());
    RunFrames(1);
    ASSERT_TRUE(game->IsParkComplete());
    const ParkState complete = CaptureParkState(*game);
    ASSERT_TRUE(complete.clearedAt);
    // The game keeps the clear time on the running clock, while the park holds it counted from the
    // game's start.
    EXPECT_NEAR(*complete.clearedAt, game->ClearedAt() - game->StartedAt(), 1e-12);
    EXPECT_LE(*complete.clearedAt, complete.playedSeconds);
    EXPECT_GT(*complete.clearedAt, early.playedSeconds);
}

TEST_F(ParkStateTest, TwoCapturesOfAnUnchangedParkAreEqualAndAPurchaseMakesThemDiffer) {
    StartGame({.initialMoney = 1000, .guestQueueLength = 0});
    const ParkState first = CaptureParkState(*game);
    // No frame runs between the two captures, so even the played time is equal.
    EXPECT_EQ(CaptureParkState(*game), first);
    Buy(Buttons().AddButton());
    const ParkState after = CaptureParkState(*game);
    EXPECT_NE(after, first);
    // The first add costs 250, which leaves 750 of the 1000.
    EXPECT_EQ(after.money, 750);
    EXPECT_EQ(after.gondolas.size(), 2u);
}
