/*
 * Drives the three purchases through their HUD buttons and checks price, level, label, gondolas
 * and active field after each. A purchase changes the model and the label at once, while a
 * button's enabled state is worked out again in the next frame. Tests therefore run a frame
 * between a change of money or gondolas and the next look at a button. The last test forces
 * disabled buttons open and expects the game to stop.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Ref.h"
#include "game/MoneyCountView.h"
#include "support/DeathTests.h"
#include "support/GameWorld.h"

namespace {
const glm::vec4 ActiveText{1.0f};
const glm::vec4 InactiveText{0.5f, 0.5f, 0.5f, 1.0f};

class GamePurchasesTest : public GameWorld {
protected:
    engine::Button& ButtonOf(PurchaseKind kind) const {
        switch (kind) {
            case PurchaseKind::Add:
                return *Buttons().AddButton();
            case PurchaseKind::Merge:
                return *Buttons().MergeButton();
            case PurchaseKind::Expand:
                return *Buttons().ExpandButton();
        }
        // Reached only by a value outside the three kinds; a reference has no empty value to
        // return instead.
        throw std::logic_error("no such purchase");
    }
    engine::Text& LabelOf(PurchaseKind kind) const {
        switch (kind) {
            case PurchaseKind::Add:
                return *Buttons().AddPriceText();
            case PurchaseKind::Merge:
                return *Buttons().MergePriceText();
            case PurchaseKind::Expand:
                return *Buttons().ExpandPriceText();
        }
        throw std::logic_error("no such purchase");
    }
    int LevelOf(PurchaseKind kind) const {
        InGameModel& model = game->Model();
        switch (kind) {
            case PurchaseKind::Add:
                return model.AddLevel().Value();
            case PurchaseKind::Merge:
                return model.MergeLevel().Value();
            case PurchaseKind::Expand:
                return model.ExpandLevel().Value();
        }
        return -1;
    }
    // A click that the button takes only while it is enabled.
    void Buy(PurchaseKind kind) {
        // A failed ASSERT leaves this helper only: the click is skipped, but the calling test runs
        // on.
        ASSERT_TRUE(ButtonOf(kind).Interactable()) << PurchaseKindName(kind) << " is disabled";
        ButtonOf(kind).Click();
    }
};
}  // namespace

// With $300 only the $250 Add is within reach, and the price text takes the colour that matches
// its button's state.
TEST_F(GamePurchasesTest, LaunchWithThreeHundredOffersOnlyAddAndShowsThePrices) {
    StartGame({.initialMoney = 300});
    struct Case {
        PurchaseKind kind;
        bool enabled;
        const char* label;
    };
    for (const Case& c : {Case{PurchaseKind::Add, true, "$250"}, Case{PurchaseKind::Merge, false, "$650"},
                          Case{PurchaseKind::Expand, false, "$1.50K"}}) {
        SCOPED_TRACE(PurchaseKindName(c.kind));
        EXPECT_EQ(ButtonOf(c.kind).Interactable(), c.enabled);
        EXPECT_EQ(LabelOf(c.kind).GetText(), c.label);
        EXPECT_EQ(LabelOf(c.kind).Color(), c.enabled ? ActiveText : InactiveText);
    }
}

TEST_F(GamePurchasesTest, AddAtThreeHundredLeavesFiftyAndDisablesAddAtTheNextEvaluation) {
    Game& game = StartGame({.initialMoney = 300});
    Buy(PurchaseKind::Add);
    EXPECT_EQ(Money(), 50);
    EXPECT_EQ(game.Model().AddLevel().Value(), 1);
    EXPECT_EQ(ActiveWheel().GondolasCount(), 2);
    // Read before any frame has run, unlike the button state below, which needs the next
    // evaluation.
    EXPECT_EQ(LabelOf(PurchaseKind::Add).GetText(), "$270") << "the level change refreshes the label at once";
    RunFrames(1);
    EXPECT_FALSE(ButtonOf(PurchaseKind::Add).Interactable());
    EXPECT_EQ(LabelOf(PurchaseKind::Add).Color(), InactiveText);
    EXPECT_EQ(scene->FindObjectOfType<MoneyCountView>()->CountText()->GetText(), "$50");
}

TEST_F(GamePurchasesTest, EachPurchasePaysThePriceOfItsLevelBeforeThePurchase) {
    constexpr int64_t Initial = 20000;
    Game& game = StartGame({.initialMoney = Initial});
    std::vector<Purchase> purchases;
    // The handle is kept in a local so that the subscription lasts through the whole test.
    auto subscription =
        game.Events().purchase.AsObservable().Subscribe([&](const Purchase& p) { purchases.push_back(p); });
    // Each kind has its own level and price row: Add costs 250, 270, 290, 310, Merge 650 then 800,
    // Expand 1500 then 11500. The gondola count starts at one, so two Adds give three and a Merge
    // folds those into one. An Expand keeps the count and raises the field index.
    struct Step {
        PurchaseKind kind;
        int price;
        int levelAfter;
        int gondolasAfter;
        int fieldAfter;
    };
    // The third Add follows a Merge and still costs the price of level 2.
    const Step steps[] = {{PurchaseKind::Add, 250, 1, 2, 0},     {PurchaseKind::Add, 270, 2, 3, 0},
                          {PurchaseKind::Merge, 650, 1, 1, 0},   {PurchaseKind::Add, 290, 3, 2, 0},
                          {PurchaseKind::Add, 310, 4, 3, 0},     {PurchaseKind::Merge, 800, 2, 1, 0},
                          {PurchaseKind::Expand, 1500, 1, 1, 1}, {PurchaseKind::Expand, 11500, 2, 1, 2}};
    int64_t spent = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(PurchaseKindName(step.kind)) + " for " + std::to_string(step.price));
        // Read anew for each step, so a wrong price is reported at the step that charged it.
        const int64_t before = Money();
        Buy(step.kind);
        spent += step.price;
        EXPECT_EQ(Money(), before - step.price);
        EXPECT_EQ(LevelOf(step.kind), step.levelAfter);
        EXPECT_EQ(game.ActiveFieldIndex(), step.fieldAfter);
        EXPECT_EQ(ActiveWheel().GondolasCount(), step.gondolasAfter);
        ASSERT_FALSE(purchases.empty());
        EXPECT_EQ(purchases.back().kind, step.kind);
        EXPECT_EQ(purchases.back().price, step.price);
        // The event carries the balance after the price was taken.
        EXPECT_EQ(purchases.back().money, Money());
        // Lets the buttons be judged against the new money and gondola count before the next Buy
        // asserts that its button is enabled.
        RunFrames(1);
    }
    EXPECT_EQ(purchases.size(), std::size(steps));
    // The steps cost 15570 together, which leaves 4430 of the 20000.
    EXPECT_EQ(Money(), Initial - spent);
}

TEST_F(GamePurchasesTest, AddOnTheLastFreeSlotShowsMaxUntilAMergeFreesSlots) {
    StartGame({.initialMoney = 10000});
    for (int i = 0; i < 3; ++i) {
        Buy(PurchaseKind::Add);
        // The wheel starts with one gondola and holds four. The first two Adds show the next
        // price, $270 and $290; the third fills the wheel, so the label turns to MAX although
        // there is money left.
        EXPECT_EQ(LabelOf(PurchaseKind::Add).GetText(), i < 2 ? "$" + std::to_string(270 + 20 * i) : "MAX");
        RunFrames(1);
    }
    EXPECT_EQ(ActiveWheel().GondolasCount(), ActiveWheel().MaxGondolaCount());
    EXPECT_FALSE(ButtonOf(PurchaseKind::Add).Interactable()) << "a full wheel takes no gondola";
    Buy(PurchaseKind::Merge);
    // The Merge frees slots but leaves the Add level at 3, so the price goes on from there: 250 +
    // 3 * 20 = 310.
    EXPECT_EQ(LabelOf(PurchaseKind::Add).GetText(), "$310");
    EXPECT_EQ(LabelOf(PurchaseKind::Merge).GetText(), "$800") << "Merge never shows MAX";
    RunFrames(1);
    EXPECT_TRUE(ButtonOf(PurchaseKind::Add).Interactable());
}

TEST_F(GamePurchasesTest, ExpandOpensTheNextQueueAndShowsMaxOnTheLastField) {
    Game& game = StartGame({.initialMoney = 20000, .guestQueueLength = 6});
    struct Step {
        int field;
        const char* label;
        bool enabledAfter;
        std::vector<int> capacities;
    };
    // An Expand to field 1 opens queue 1 beside queue 0, and field 2 opens the last one. No field
    // follows that, so its label is MAX and the button stays disabled whatever the money.
    for (const Step& step : {Step{1, "$11.5K", true, {6, 6, 0}}, Step{2, "MAX", false, {6, 6, 6}}}) {
        SCOPED_TRACE(step.field);
        Buy(PurchaseKind::Expand);
        EXPECT_EQ(game.ActiveFieldIndex(), step.field);
        EXPECT_EQ(game.Model().ExpandLevel().Value(), step.field);
        EXPECT_EQ(LabelOf(PurchaseKind::Expand).GetText(), step.label);
        for (int q = 0; q < 3; ++q) EXPECT_EQ(QueueOf(q).Capacity(), step.capacities[q]) << "queue " << q;
        RunFrames(1);
        EXPECT_EQ(ButtonOf(PurchaseKind::Expand).Interactable(), step.enabledAfter);
    }
    EXPECT_EQ(WheelOf(2).GondolasCount(), 1) << "the gondola came along";
}

TEST_F(GamePurchasesTest, ExpandBringsAWheelWithFreeSlotsBackUnderAdd) {
    // The first wheel has two slots, so a single Add fills it, while the second has room for six.
    StartGame({.slots = {2, 6}, .initialMoney = 10000});
    Buy(PurchaseKind::Add);
    ASSERT_EQ(LabelOf(PurchaseKind::Add).GetText(), "MAX");
    RunFrames(1);
    Buy(PurchaseKind::Expand);
    EXPECT_EQ(ActiveWheel().GondolasCount(), 2);
    // The Add level is 1 after one purchase, hence $270, and two of the new wheel's six slots are
    // taken.
    EXPECT_EQ(LabelOf(PurchaseKind::Add).GetText(), "$270") << "the label is refreshed against the new wheel";
    RunFrames(1);
    EXPECT_TRUE(ButtonOf(PurchaseKind::Add).Interactable());
}

TEST_F(GamePurchasesTest, MergeNeedsMoreThanTwoGondolasWhateverTheMoney) {
    Game& game = StartGame({.slots = {6}});
    struct Case {
        int gondolas;
        int64_t money;
        bool enabled;
    };
    // The rows must not go down in gondolas, because the loop below only adds them. At three
    // gondolas the $650 price decides, and $649 is one too few; at one or two no sum is enough.
    const Case cases[] = {{1, 1000000000, false}, {2, 650, false}, {2, 1000000000, false},
                          {3, 649, false},        {3, 650, true},  {3, 1000000000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gondolas) + " gondolas, $" + std::to_string(c.money));
        while (ActiveWheel().GondolasCount() < c.gondolas) game.AddEarner(false);
        game.Model().Money().SetValue(c.money);
        RunFrames(1);
        EXPECT_EQ(ButtonOf(PurchaseKind::Merge).Interactable(), c.enabled);
    }
}

// The queue length is 0 so that no guest boards and disturbs the loads the test sets by hand.
TEST_F(GamePurchasesTest, MergeFoldsTheLastThreeGondolasIntoTheFirstOfThem) {
    Game& game = StartGame({.slots = {6}, .initialMoney = 100000, .guestQueueLength = 0});
    struct Case {
        int gondolas;
        int survivor;
        int left;
    };
    // The survivor is the third gondola from the end, at index gondolas - 3: slot 0 of three, slot
    // 2 of five. Two gondolas go, which leaves 1 and 3.
    for (const Case& c : {Case{3, 0, 1}, Case{5, 2, 3}}) {
        SCOPED_TRACE(c.gondolas);
        while (ActiveWheel().GondolasCount() < c.gondolas) game.AddEarner(false);
        // Refs rather than plain pointers, since a Ref can be asked later whether its gondola
        // still exists.
        std::vector<engine::Ref<Gondola>> before;
        int mergedRiders = 0;
        for (int i = 0; i < c.gondolas; ++i) {
            before.emplace_back(&GondolaAt(i));
            // Loads are powers of two, so a sum tells exactly which gondolas were added. With five
            // gondolas the survivor must hold 4 + 8 + 16 = 28.
            GondolaAt(i).Passengers = 1 << i;
            if (i >= c.survivor) mergedRiders += 1 << i;
        }
        RunFrames(1);
        Buy(PurchaseKind::Merge);
        ASSERT_EQ(ActiveWheel().GondolasCount(), c.left);
        for (int i = 0; i < c.left; ++i) EXPECT_EQ(&GondolaAt(i), before[i].Get()) << "slot " << i;
        EXPECT_EQ(GondolaAt(c.survivor).Passengers, mergedRiders);
        // A merged gondola loses its arm at the purchase, but its object lives on until it has
        // flown into the survivor, which the second after this covers.
        for (int i = c.survivor + 1; i < c.gondolas; ++i) EXPECT_FALSE(before[i]->Arm) << "merged " << i;
        RunSeconds(1.0f);
        for (int i = c.survivor + 1; i < c.gondolas; ++i) EXPECT_FALSE(before[i]) << "flew into the survivor";
        EXPECT_TRUE(before[c.survivor]);
    }
    // Both rounds ran in the same game, so two Merges were bought.
    EXPECT_EQ(game.Model().MergeLevel().Value(), 2);
}

using GamePurchasesDeathTest = GamePurchasesTest;

// The buttons keep these from happening; a button enabled by mistake stops the game at the purchase.
TEST_F(GamePurchasesDeathTest, APurchaseThePlayerCannotAffordOrThatIsImpossibleStopsAtThePurchase) {
    // The death cases mean something only in builds where a failed precondition ends the process.
    SKIP_UNLESS_PRECONDITIONS_STOP();
    struct Case {
        const char* name;
        int64_t money;
        PurchaseKind kind;
        const char* says;
    };
    const Case cases[] = {
        {"Add without the money", 0, PurchaseKind::Add, "Add was bought while its button is disabled"},
        {"Merge without the money", 0, PurchaseKind::Merge, "Merge was bought while its button is disabled"},
        {"Expand without the money", 0, PurchaseKind::Expand,
         "Expand was bought while its button is disabled"},
        {"Merge of a single gondola", 100000, PurchaseKind::Merge,
         "Merge was bought while its button is disabled"},
    };
    // Each game is made in the child the death test forks, so every case starts afresh.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forcing the button to be interactable gets the click past the usual guard, so the
        // purchase's own check has to stop the game. The text in `says` is matched as a pattern
        // against what the dying child writes to its error output.
        EXPECT_DEATH_IF_SUPPORTED(
            {
                StartGame({.initialMoney = c.money});
                ButtonOf(c.kind).SetInteractable(true);
                ButtonOf(c.kind).Click();
            },
            c.says);
    }
}
