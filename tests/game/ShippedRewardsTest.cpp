/*
 * Plays the shipped scene to check what the player gets back for fares and purchases: the coin's
 * pop, a steady income label, more income on each later field, and the popup that ends the game.
 * Each game test starts a new game through the fixture, brings it to the state it needs, then
 * steps frames while it reads the game's totals and views. Those that measure income let the wheel
 * turn for a while after the last purchase before the first reading counts.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "framework/ClearPopup.h"
#include "framework/OrvoPopupManager.h"
#include "game/CoinPop.h"
#include "game/ParkCompleteView.h"
#include "game/ProfitSpeedView.h"
#include "guests/ExitGuestsController.h"
#include "support/ShippedSceneWorld.h"

namespace {
class ShippedRewardsTest : public ShippedSceneWorld {};
}  // namespace

TEST_F(ShippedRewardsTest, TheCoinBesideTheMoneyPopsWhenAFareLands) {
    StartShippedGame();
    CoinPop& coin = *scene->FindObjectOfType<CoinPop>();
    const glm::vec3 rest = coin.GetTransform().LocalScale();
    int payouts = 0;
    engine::SubscriptionBag bag;
    // The counter is declared before the bag, so it outlives the bag that holds the callback
    // writing to it.
    bag.Add(game->Events().payout.AsObservable().Subscribe([&](const Payout&) { ++payouts; }));
    RunSeconds(1.0f);
    EXPECT_FALSE(coin.IsPopping()) << "nothing has landed yet";
    scene->FindObjectOfType<ExitGuestsController>()->ExitGondola(1);
    // Stopping at the first payout matters because the pop is over within a second: a fixed wait
    // of the full 3 s could miss it.
    ASSERT_TRUE(RunUntil([&] { return payouts == 1; }, 3.0f));
    EXPECT_TRUE(coin.IsPopping());
    RunSeconds(1.0f);
    EXPECT_FALSE(coin.IsPopping());
    EXPECT_EQ(coin.GetTransform().LocalScale(), rest) << "the pop springs back to the coin's size";
}

// With no taps the first field's wheel earns fare after fare; the label must not drop to $0 or jump
// about between one gondola's arrival and the next.
TEST_F(ShippedRewardsTest, IncomeLabelHoldsASteadyReadingBetweenArrivals) {
    StartShippedGame();
    // The money is topped up before every Add, so only the wheel's limit ends the loop and not a
    // price.
    while (!game->AddIsMaxLevel()) {
        SetMoney(1'000'000);
        ASSERT_TRUE(BuyAdd());
    }
    SetMoney(0);
    const float turn = game->IncomeWindowSeconds();
    RunSeconds(2.0f * turn);  // every gondola has been round once with riders
    // The starting values lie outside the expected readings, so the first frame replaces both.
    float low = 1e30f, high = 0.0f;
    engine::Text& label = *scene->FindObjectOfType<ProfitSpeedView>()->SpeedText();
    // Every frame of three windows is looked at, 60 to the second: a 10 s window gives 1800
    // readings, and one bad frame is enough to fail.
    for (int frame = 0; frame < static_cast<int>(3.0f * turn * 60.0f); ++frame) {
        RunFrames(1);
        low = std::min(low, game->ProfitSpeed());
        high = std::max(high, game->ProfitSpeed());
        ASSERT_NE(label.GetText(), "$0/sec") << "at " << clock().Now();
    }
    EXPECT_GT(low, 0.0f);
    // The bound is relative, so it holds at any price level: with a highest reading of 100 the
    // lowest may be 75 but not 74.
    EXPECT_GE(low, 0.75f * high) << "readings between " << low << " and " << high;
}

// Each Expand must be worth it: a full wheel on the next field earns at least half as much again.
TEST_F(ShippedRewardsTest, FullWheelOnEachFieldEarnsAtLeastHalfAsMuchAgainAsThePrevious) {
    StartShippedGame();
    std::array<double, 3> perSecond{};
    for (int field = 0; field < 3; ++field) {
        // One game goes through all three fields in turn, so each field is filled from the state
        // the one before it left.
        FillField(field);
        const float turn = game->IncomeWindowSeconds();
        // Counting starts one and a half windows later, which keeps the first moments after the
        // last purchase out of the rate.
        RunSeconds(1.5f * turn);
        const int64_t before = game->Income();
        const double start = clock().Now();
        RunSeconds(3.0f * turn);
        // The difference of two Income readings leaves out what earlier fields earned, and the
        // clock gives the time that really passed. Going from 1000 to 4000 in 30 s makes 100 a
        // second.
        perSecond[field] = static_cast<double>(game->Income() - before) / (clock().Now() - start);
        SetMoney(0);
    }
    // Field 0 has nothing to be compared with. If it earns 100 a second, field 1 needs 150, and
    // from exactly 150 field 2 would need 225.
    for (int field = 1; field < 3; ++field)
        EXPECT_GE(perSecond[field], 1.5 * perSecond[field - 1])
            << "field " << field + 1 << " earns $" << perSecond[field] << "/s, field " << field << " $"
            << perSecond[field - 1] << "/s";
}

TEST_F(ShippedRewardsTest, FillingTheLastFieldShowsTheClearPopupWithTimeAndIncome) {
    StartShippedGame();
    // The popup is inactive until the park is complete, so the search has to include inactive
    // objects.
    ClearPopup& popup = *scene->FindObjectOfType<OrvoPopupManager>()
                             ->Object()
                             .GetComponentsInChildren<ClearPopup>(/*includeInactive=*/true)
                             .front();
    // Playing past a minute first makes the time on the popup need its minutes as well as its
    // seconds.
    RunSeconds(65.0f);
    EXPECT_FALSE(popup.Object().IsActiveInHierarchy());
    // A negative time stands for a park that is not complete yet.
    EXPECT_LT(game->ClearedAt(), 0.0);
    FillField(2);
    EXPECT_TRUE(game->IsParkComplete());
    RunFrames(1);
    EXPECT_TRUE(popup.Object().IsActiveInHierarchy());
    EXPECT_GE(game->ClearedAt(), 65.0);
    std::vector<std::string> texts;
    for (engine::Text* text : popup.Object().GetComponentsInChildren<engine::Text>())
        texts.push_back(text->GetText());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Park complete!"), texts.end());
    // The expected text comes from the same formatter, so this checks which two times are
    // subtracted; the format has its own test below.
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "Time " + ParkCompleteView::FormatDuration(game->ClearedAt() - game->StartedAt())),
              texts.end());
    bool income = false;
    // Only the start and the end of the line are fixed, since the amount depends on the run.
    // Searching backwards from position 0 can match nowhere but at the start.
    for (const std::string& text : texts) income |= text.rfind("Income $", 0) == 0 && text.ends_with("/sec");
    EXPECT_TRUE(income);
    const double cleared = game->ClearedAt();
    RunSeconds(1.0f);
    EXPECT_EQ(game->ClearedAt(), cleared) << "the park is completed once";

    // Its button plays again: the popups are kept across the restart, the game is a new one, and
    // its ending shows the popup as the first did.
    popup.Object().GetComponentInChildren<engine::Button>()->Click();
    RunFrames(2);
    EXPECT_FALSE(popup.Object().IsActiveInHierarchy());
    // The pointer still names the game from before the restart, so the new one is looked up before
    // anything below uses it.
    game = scene->FindObjectOfType<Game>();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->IsParkComplete());
    RunFrames(1);
    FillField(2);
    RunFrames(1);
    EXPECT_TRUE(popup.Object().IsActiveInHierarchy()) << "the restarted game's ending shows the popup";
}

// Seconds are padded to two digits and minutes never turn into hours: 725 is 12 * 60 + 5, and 3725
// is 62 * 60 + 5, which reads 62:05.
TEST(ParkCompleteView, DurationsReadAsMinutesAndSeconds) {
    EXPECT_EQ(ParkCompleteView::FormatDuration(0.0), "0:00");
    EXPECT_EQ(ParkCompleteView::FormatDuration(59.4), "0:59");
    EXPECT_EQ(ParkCompleteView::FormatDuration(725.0), "12:05");
    EXPECT_EQ(ParkCompleteView::FormatDuration(3725.0), "62:05");
}
