/*
 * Runs small games with chosen slots and money, presses the purchase buttons and reads what they
 * say back. The tests are mostly tables: each row lists the purchases that lead to a situation and
 * the texts expected there. The helpers buy through the buttons themselves and run a frame
 * afterwards, so the views have caught up before they are read. Restart gives the next row a new
 * world, so no purchase or hint carries over.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/rx/SubscriptionBag.h"
#include "engine/ui/RectTransform.h"
#include "game/MergeHint.h"
#include "support/GameWorld.h"

// What the buttons tell the player beyond their prices: the badges (slots filled, what a Merge frees,
// what the next field brings), the answer to a press a button refused, and the hint after a Merge
// bought while the wheel had room.
namespace {
constexpr PurchaseKind Add = PurchaseKind::Add, Merge = PurchaseKind::Merge, Expand = PurchaseKind::Expand;

class UpgradeFeedbackTest : public GameWorld {
protected:
    // The assertion returns only from this helper: after a disabled button the failure is
    // recorded, but the calling test goes on.
    void Buy(PurchaseKind kind) {
        ASSERT_TRUE(Buttons().ButtonOf(kind)->Interactable()) << PurchaseKindName(kind) << " is disabled";
        Buttons().ButtonOf(kind)->Click();
        RunFrames(1);
    }
    // The badge's text, or none while it is hidden.
    std::optional<std::string> Badge(PurchaseKind kind) const {
        // A hidden badge gives no value rather than an empty text, so the tables can tell the two
        // apart.
        const engine::Text* badge = Buttons().EffectTextOf(kind);
        if (!badge->Object().IsActiveSelf()) return std::nullopt;
        return badge->GetText();
    }
    bool HintShows(PurchaseKind kind) const {
        return Buttons().RefusedHintOf(kind)->Object().IsActiveInHierarchy();
    }
    glm::vec2 ButtonPosition(PurchaseKind kind) const {
        return Buttons().ButtonOf(kind)->Object().GetComponent<engine::RectTransform>()->AnchoredPosition();
    }
    // The new world needs its systems bound again, and games, buttons or hints taken from the old
    // one must not be used after this call.
    void Restart() {
        NewWorld();
        BindSystems();
    }
};
}  // namespace

TEST_F(UpgradeFeedbackTest, BadgesShowTheSlotsFilledWhatAMergeFreesAndWhatTheNextFieldBrings) {
    struct Case {
        const char* situation;
        std::vector<PurchaseKind> purchases;  // from one gondola on field 0 of 2, wheels of 3 and 5 slots
        std::optional<std::string> add, merge, expand;
    };
    // Add shows gondolas over slots, so two Adds to the first gondola make 3/3. Merge turns three
    // gondolas into one, which frees two slots, and Expand goes from 3 slots to 5. On the last
    // field there is nothing to expand to, so that badge is hidden.
    const Case cases[] = {
        {"the start", {}, "1/3", "+2 slots", "+2 slots"},
        {"a full wheel", {Add, Add}, "3/3", "+2 slots", "+2 slots"},
        {"merged back to one", {Add, Add, Merge}, "1/3", "+2 slots", "+2 slots"},
        {"the last field", {Add, Expand}, "2/5", "+2 slots", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        StartGame({.slots = {3, 5}, .initialMoney = 1'000'000, .guestQueueLength = 0});
        for (PurchaseKind kind : c.purchases) Buy(kind);
        EXPECT_EQ(Badge(Add), c.add);
        EXPECT_EQ(Badge(Merge), c.merge);
        EXPECT_EQ(Badge(Expand), c.expand);
        Restart();
    }
}

// A press on a disabled button still boosts the wheel, as every press does; the button shakes and says
// for about a second what stands in the way, whatever the sound does.
TEST_F(UpgradeFeedbackTest, ARefusedPressShakesTheButtonAndSaysForASecondWhatStandsInTheWay) {
    struct Case {
        const char* situation;
        std::vector<PurchaseKind> purchases;
        int64_t money;
        PurchaseKind pressed;
        std::string hint;
    };
    // The first two rows are refused for lack of money. The other three have plenty and are
    // refused by the state of the park: one gondola where Merge takes three, 3 of 3 slots filled,
    // or the second of two fields reached.
    const Case cases[] = {
        {"Expand short of money", {}, 300, Expand, "Need $1.20K"},
        {"Add with no money", {}, 0, Add, "Need $250"},
        {"Merge with one gondola", {}, 1'000'000, Merge, "Needs 3 gondolas"},
        {"Add on a full wheel", {Add, Add}, 1'000'000, Add, "Wheel full"},
        {"Expand on the last field", {Add, Expand}, 1'000'000, Expand, "Last field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        Game& game = StartGame({.slots = {3, 5}, .initialMoney = 1'000'000, .guestQueueLength = 0});
        for (PurchaseKind kind : c.purchases) Buy(kind);
        // The money is set only after the purchases, which need the large starting sum; the frame
        // after it lets the buttons turn themselves off.
        game.Model().Money().SetValue(c.money);
        RunFrames(1);
        ASSERT_FALSE(Buttons().ButtonOf(c.pressed)->Interactable());
        const glm::vec2 rest = ButtonPosition(c.pressed);
        std::vector<PurchaseKind> refused;
        engine::SubscriptionBag bag;
        bag.Add(game.Events().refused.AsObservable().Subscribe(
            [&](PurchaseKind kind) { refused.push_back(kind); }));
        // A click on the button object, as Buy does it, would skip the way a touch takes through
        // the screen, and that way is what has to reach a disabled button here.
        const std::optional<glm::vec2> point = PointOn(*Buttons().ButtonOf(c.pressed));
        ASSERT_TRUE(point.has_value());
        Press(*point);
        // Comparing the whole list catches a second event from one press as well as one of the
        // wrong kind.
        EXPECT_EQ(refused, std::vector<PurchaseKind>{c.pressed});
        EXPECT_TRUE(game.IsBoosting()) << "every press boosts, on a disabled button too";
        EXPECT_TRUE(HintShows(c.pressed));
        EXPECT_EQ(Buttons().RefusedHintOf(c.pressed)->GetText(), c.hint);
        EXPECT_TRUE(Buttons().IsShaking(c.pressed));
        // The two waits bracket the hint's life: still there after 0.8 s, gone by 1.2 s.
        RunSeconds(0.8f);
        EXPECT_TRUE(HintShows(c.pressed)) << "the hint stays long enough to read";
        RunSeconds(0.4f);
        EXPECT_FALSE(HintShows(c.pressed));
        EXPECT_FALSE(Buttons().IsShaking(c.pressed));
        EXPECT_EQ(ButtonPosition(c.pressed), rest) << "the shake ends where the button stood";
        Restart();
    }
}

TEST_F(UpgradeFeedbackTest, QuickRefusedPressesNeverMoveTheButtonFromItsPlace) {
    Game& game = StartGame({.slots = {3, 5}, .initialMoney = 0, .guestQueueLength = 0});
    RunFrames(1);
    const glm::vec2 rest = ButtonPosition(Expand);
    const glm::vec2 point = *PointOn(*Buttons().ButtonOf(Expand));
    // The presses come a few frames apart, so each lands while the last shake is still running. A
    // shake that took the button's shifted position as its resting place would leave it displaced
    // at the end.
    for (int i = 0; i < 6; ++i) {
        Press(point);
        RunFrames(3);
    }
    RunSeconds(1.0f);
    EXPECT_EQ(ButtonPosition(Expand), rest);
    // With no money none of the six presses may count as a purchase.
    EXPECT_EQ(game.Model().ExpandLevel().Value(), 0);
}

TEST_F(UpgradeFeedbackTest, TheFirstMergeBoughtWithFreeSlotsBringsTheHintOnceAGame) {
    struct Case {
        const char* situation;
        int slots;
        bool hint;
    };
    // Two Adds make three gondolas, which leaves two of 5 slots free but fills a wheel of 3. Only
    // the first case should bring the hint.
    const Case cases[] = {{"free slots", 5, true}, {"a full wheel", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        StartGame({.slots = {c.slots}, .initialMoney = 1'000'000, .guestQueueLength = 0});
        MergeHint& hint = *scene->FindObjectOfType<MergeHint>();
        EXPECT_FALSE(hint.Showing());
        Buy(Add);
        Buy(Add);
        Buy(Merge);
        EXPECT_EQ(hint.Showing(), c.hint);
        RunSeconds(4.0f);
        EXPECT_FALSE(hint.Showing()) << "it goes after a few seconds";
        // The Merge left one gondola, so the same purchases reach the same three again. Whatever
        // differs from the first round comes from the hint having been shown already.
        Buy(Add);
        Buy(Add);
        Buy(Merge);
        EXPECT_FALSE(hint.Showing()) << (c.hint ? "once a game" : "a full wheel is what Merge is for");
        Restart();
    }
}
