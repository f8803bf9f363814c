/*
 * Checks that a park captured from one game comes back the same in another, and that a park which
 * cannot fit the scene is refused with a reason. A test plays or writes a ParkState, puts it in
 * the registry of a fresh world and starts a game there, which takes it from the registry. What
 * the player would see is gathered before and after as one value and compared whole. The registry
 * must be filled before the game starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "game/MoneyCountView.h"
#include "game/ParkCheck.h"
#include "game/ParkState.h"
#include "game/ParkToRestore.h"
#include "support/GameWorld.h"

namespace {
// What a player sees of a park: its state, the prices and labels under the buttons, which buttons
// take a press, the money label and which queues are open.
struct Looks {
    ParkState park;
    std::vector<std::string> priceLabels;
    std::vector<bool> buttons;
    std::string moneyLabel;
    std::vector<bool> openQueues;
    // The defaulted comparison takes in each member, so one added to the struct is compared too;
    // PrintTo has to be extended by hand.
    bool operator==(const Looks&) const = default;
};

// GoogleTest finds this by its name and prints both sides with it when a comparison fails. A clear
// time of -1 means there is none.
void PrintTo(const Looks& looks, std::ostream* out) {
    *out << "money " << looks.park.money << ", levels";
    for (const auto& level : looks.park.levels) *out << " " << level.kind << "=" << level.level;
    *out << ", " << looks.park.gondolas.size() << " gondolas on field " << looks.park.activeField
         << ", played " << looks.park.playedSeconds << ", cleared "
         << (looks.park.clearedAt ? *looks.park.clearedAt : -1.0) << ", prices "
         << testing::PrintToString(looks.priceLabels) << ", buttons " << testing::PrintToString(looks.buttons)
         << ", money label " << looks.moneyLabel << ", open queues "
         << testing::PrintToString(looks.openQueues);
}

class ParkRestoreTest : public GameWorld {
protected:
    // With a queue length of 0 no guests wait, so no fares move the money between capture and
    // comparison. Each of the three wheels has four slots, which is what the gondola counts below
    // are measured against.
    static inline const GameSpec Spec{.slots = {4, 4, 4}, .initialMoney = 100000, .guestQueueLength = 0};

    // A failed ASSERT here leaves only this helper, not the test that called it. The frame lets
    // the button states follow the purchase before the next one is tried.
    void Buy(engine::Button* button) {
        ASSERT_TRUE(button->Interactable());
        button->Click();
        RunFrames(1);
    }
    Looks LooksNow() {
        Looks looks{CaptureParkState(*game), {}, {}, {}, {}};
        // Labels and buttons are stored in the table's order, so index 0 is add and index 2 is
        // expand where the tests pick them out.
        for (const Upgrade& upgrade : UpgradeTable::Kinds()) {
            looks.priceLabels.push_back(Buttons().PriceTextOf(upgrade.kind)->GetText());
            looks.buttons.push_back(Buttons().ButtonOf(upgrade.kind)->Interactable());
        }
        looks.moneyLabel = scene->FindObjectOfType<MoneyCountView>()->CountText()->GetText();
        for (const auto& queue : game->GuestQueues()) looks.openQueues.push_back(queue->Capacity() > 0);
        return looks;
    }
    // The looks of the restored game, whose clock ran on for the frames since its start.
    Looks RestoredLooks(const Looks& saved) {
        Looks looks = LooksNow();
        // One frame has run since the start, so the played time must be ahead by just that. Once
        // checked, it is replaced with the saved value so that the rest can be compared exactly.
        EXPECT_NEAR(looks.park.playedSeconds, saved.park.playedSeconds + FrameSeconds, 1e-9);
        looks.park.playedSeconds = saved.park.playedSeconds;
        // Whole ticks on the new clock; read back as a difference of two times, it may differ in
        // the last bit.
        EXPECT_EQ(looks.park.clearedAt.has_value(), saved.park.clearedAt.has_value());
        if (looks.park.clearedAt && saved.park.clearedAt) {
            EXPECT_NEAR(*looks.park.clearedAt, *saved.park.clearedAt, 1e-9);
            looks.park.clearedAt = saved.park.clearedAt;
        }
        return looks;
    }
    // A fresh world whose game starts from `park`; one frame runs after the start.
    void StartRestored(const ParkState& park) {
        // The new world comes first because the registry belongs to it; a park set on the old
        // world would be lost with it.
        NewWorld();
        BindSystems();
        screen().SetSize(540, 960);
        world->Registry<ParkToRestore>().park = park;
        StartGame(Spec);
        RunFrames(1);  // the button states follow at the frame after the start
    }
};
}  // namespace

TEST_F(ParkRestoreTest, ASavedParkComesBackAsThePlayerLeftItThroughTheGamesOwnSteps) {
    StartGame(Spec);
    for (int i = 0; i < 3; ++i) Buy(Buttons().AddButton());
    Buy(Buttons().MergeButton());
    Buy(Buttons().ExpandButton());
    Buy(Buttons().AddButton());
    game->Model().Money().SetValue(2090);
    // The label and the buttons need to catch up with the money set directly above before their
    // looks are taken.
    RunFrames(2);
    const Looks before = LooksNow();
    ASSERT_EQ(before.park.activeField, 1);
    StartRestored(before.park);
    EXPECT_EQ(RestoredLooks(before), before);
    EXPECT_EQ(world->Registry<ParkToRestore>().park, std::nullopt) << "taken by the game that started";
    // The next Add continues the colour gradation from the last gondola, as it would have.
    game->Model().Money().SetValue(100000);
    RunFrames(1);
    Buy(Buttons().AddButton());
    EXPECT_NE(ActiveWheel().GetAllGondolas().back()->Color(), before.park.gondolas.back().color);
    EXPECT_EQ(CaptureParkState(*game).gondolas.size(), before.park.gondolas.size() + 1);
}

TEST_F(ParkRestoreTest, ACompleteParkComesBackCompleteWithItsClearTimeAndMaxUnderAddAndExpand) {
    StartGame(Spec);
    // Two expansions reach the last of three fields, and three adds bring the one starting gondola
    // to the four that fill the wheel. Both are needed for a complete park.
    Buy(Buttons().ExpandButton());
    Buy(Buttons().ExpandButton());
    for (int i = 0; i < 3; ++i) Buy(Buttons().AddButton());
    RunSeconds(1.0f);
    ASSERT_TRUE(game->IsParkComplete());
    const Looks before = LooksNow();
    ASSERT_TRUE(before.park.clearedAt);
    StartRestored(before.park);
    const Looks after = RestoredLooks(before);
    EXPECT_EQ(after, before);
    EXPECT_EQ(after.priceLabels[0], "MAX");
    EXPECT_EQ(after.priceLabels[2], "MAX");
    EXPECT_NEAR(game->ClearedAt() - game->StartedAt(), *before.park.clearedAt, 1e-9);
}

// A save may hold any level; one at the top of its counter has no next level to buy, the others
// go on as usual.
TEST_F(ParkRestoreTest, AnUpgradeRestoredAtTheTopOfItsLevelCounterCannotBeBoughtAgain) {
    constexpr int Top = std::numeric_limits<int>::max();
    ParkState park;
    park.money = std::numeric_limits<int64_t>::max();  // above any price
    // The gondola count must equal 1 + add - 2 * merge, since an add brings one gondola and a
    // merge turns three into one. With add at Top and merge at (Top - 1) / 2 that gives 2, the
    // number assigned below, which leaves free slots. Only the level counter can then stop the
    // purchase.
    park.levels = {{"add", Top}, {"merge", (Top - 1) / 2}, {"expand", 0}};
    park.gondolas.assign(2, {glm::vec4(1.0f)});
    StartGame(Spec);
    ASSERT_EQ(CheckParkFits(park, *game).Error(), "");
    StartRestored(park);
    ASSERT_LT(ActiveWheel().GondolasCount(), ActiveWheel().MaxGondolaCount()) << "room for another gondola";
    EXPECT_FALSE(game->CanPurchase(PurchaseKind::Add));
    EXPECT_FALSE(Buttons().AddButton()->Interactable());
    park.levels[0].level = Top - 1;
    park.levels[1].level = (Top - 2) / 2;
    park.gondolas.assign(1, {glm::vec4(1.0f)});
    StartRestored(park);
    Buy(Buttons().AddButton());
    // The last step from Top - 1 to Top is still sold; the one after it would overflow the int.
    EXPECT_EQ(game->Model().AddLevel().Value(), Top);
    EXPECT_FALSE(game->CanPurchase(PurchaseKind::Add));
}

TEST_F(ParkRestoreTest, TheRestoredFieldsQueuesAreOpen) {
    // The shared Spec has queues of length 0, where an open queue could not be told from a closed
    // one.
    GameSpec open = Spec;
    open.guestQueueLength = 10;
    StartGame(open);
    Buy(Buttons().ExpandButton());
    const ParkState saved = CaptureParkState(*game);
    NewWorld();
    BindSystems();
    world->Registry<ParkToRestore>().park = saved;
    StartGame(open);
    // One expansion opens field 1 beside field 0, and field 2 stays closed.
    EXPECT_GT(QueueOf(0).Capacity(), 0);
    EXPECT_GT(QueueOf(1).Capacity(), 0);
    EXPECT_EQ(QueueOf(2).Capacity(), 0);
}

TEST_F(ParkRestoreTest, ARestartAfterARestoreStartsANewPark) {
    StartGame(Spec);
    Buy(Buttons().AddButton());
    const ParkState saved = CaptureParkState(*game);
    StartRestored(saved);
    ReloadBuildsTheSameGame(Spec);
    scene->RequestReload(false);
    RunFrames(2);
    // The reload builds a new Game, so the pointer must be looked up again before Money() and the
    // wheel are read.
    game = scene->FindObjectOfType<Game>();
    // The start sum and a single gondola show that the saved park, with its extra gondola and less
    // money, was not used a second time.
    EXPECT_EQ(Money(), Spec.initialMoney);
    EXPECT_EQ(ActiveWheel().GondolasCount(), 1);
}

TEST_F(ParkRestoreTest, AParkThatDoesNotFitTheSceneIsRefusedSayingWhy) {
    StartGame(Spec);
    auto park = [](int add, int merge, int expand, int gondolas, int field) {
        ParkState state;
        state.money = 100;
        state.levels = {{"add", add}, {"merge", merge}, {"expand", expand}};
        state.gondolas.assign(gondolas, {glm::vec4(1.0f)});
        state.activeField = field;
        state.playedSeconds = 100.0;
        return state;
    };
    // Three adds fill the wheel of four on the last field, so a clear time belongs here. The next
    // park has three gondolas on the same field and is not complete, so the same clear time is
    // refused.
    ParkState cleared = park(3, 0, 2, 4, 2);
    cleared.clearedAt = 90.0;
    ParkState clearedEarly = park(2, 0, 2, 3, 2);
    clearedEarly.clearedAt = 90.0;
    // Each refused park breaks one rule and keeps the others, so the reason is certain. Five adds
    // and one merge make 1 + 5 - 2 = 4 and fit. Four adds do make 5 gondolas, but the wheel has 4
    // slots; one add and one merge do make 0, but a wheel may not be empty.
    const std::pair<ParkState, std::string> cases[] = {
        {park(0, 0, 0, 1, 0), ""},
        {park(5, 1, 1, 4, 1), ""},
        {cleared, ""},
        {park(0, 0, 3, 1, 3), "expand level 3 is past the last field (2)"},
        {park(1, 0, 0, 2, 1), "field 1 is active at expand level 0"},
        {park(1, 0, 0, 3, 0), "3 gondolas where the add and merge levels make 2"},
        {park(4, 0, 0, 5, 0), "5 gondolas on a wheel of 4 slots"},
        {park(1, 1, 0, 0, 0), "0 gondolas on a wheel of 4 slots"},
        {clearedEarly, "a clear time on a park that is not complete"},
    };
    for (const auto& [state, why] : cases) {
        SCOPED_TRACE(why);
        EXPECT_EQ(CheckParkFits(state, *game).Error(), why);
    }
}
