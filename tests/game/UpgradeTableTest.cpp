/*
 * Checks the table of purchase kinds from three sides: the rows themselves, the price formula, and
 * a running game in which purchases are made by clicking the real buttons. The plain tests need no
 * world, while those on the fixture start a game, buy through the view and then compare model,
 * wheel and labels. The kind's enum value doubles as the index into the table and into the
 * expected arrays here, so the order add, merge, expand is a rule these tests both check and rely
 * on.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/InGameModel.h"
#include "game/UpgradeTable.h"
#include "support/GameWorld.h"
#include "util/NumberUtil.h"

namespace {
constexpr PurchaseKind Add = PurchaseKind::Add, Merge = PurchaseKind::Merge, Expand = PurchaseKind::Expand;

// Makes a std::string of the name so that the price test can join it to the level text with +.
std::string Named(PurchaseKind kind) {
    return std::string(PurchaseKindName(kind));
}

class UpgradeTableTest : public GameWorld {
protected:
    // Goes through the button rather than the game, so a purchase works only when the view allows
    // it. The assertion comes first because a click on a disabled button would otherwise show up
    // later as a puzzling count. A failed ASSERT leaves this helper only; the calling test runs
    // on.
    void Buy(PurchaseKind kind) {
        ASSERT_TRUE(Buttons().ButtonOf(kind)->Interactable()) << Named(kind) << " is disabled";
        Buttons().ButtonOf(kind)->Click();
        RunFrames(1);
    }
};
}  // namespace

TEST(UpgradeTable, HasOneRowPerKindInTheKindsOrderWithItsStableNameAndFieldsOfItsOwn) {
    const auto kinds = UpgradeTable::Kinds();
    EXPECT_EQ(kinds.size(), static_cast<size_t>(PurchaseKindCount));
    std::vector<std::string_view> names;
    // Shared by the rows, not reset per row, so a field name used by two different kinds is caught
    // as well as one repeated within a row.
    std::set<std::string_view> fields;
    for (size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i].name);
        names.push_back(PurchaseKindName(kinds[i].kind));
        // Row i must hold the kind with value i. The expected arrays further down are indexed by
        // kind on the strength of this.
        EXPECT_EQ(static_cast<size_t>(kinds[i].kind), i);
        // Compares addresses: looking up a kind must give the row itself, not an equal copy.
        EXPECT_EQ(&UpgradeTable::Of(kinds[i].kind), &kinds[i]);
        for (std::string_view field :
             {kinds[i].buttonField, kinds[i].priceTextField, kinds[i].effectTextField,
              kinds[i].refusedHintField, kinds[i].soundField})
            EXPECT_TRUE(fields.insert(field).second) << field << " is named twice";
        EXPECT_TRUE(kinds[i].isMaxLevel && kinds[i].isPossible && kinds[i].apply && kinds[i].effect);
    }
    EXPECT_EQ(names, (std::vector<std::string_view>{"add", "merge", "expand"}));
}

TEST(UpgradeTable, PricesRiseLinearlyWithTheLevelAndStopAtTheTopOfInt) {
    struct Case {
        PurchaseKind kind;
        int level;
        int price;
    };
    // The steps are 20 for Add, 150 for Merge and 10000 for Expand: Add at level 3 costs 250 + 3 *
    // 20 = 310. The last four rows sit at the top of int. Add at 107374170 would come to
    // 2147483650, three too many, and is held at 2147483647. Expand at 214748 still fits with
    // 2147481500, and one level more is held at the top.
    const Case cases[] = {{Add, 0, 250},
                          {Add, 3, 310},
                          {Add, 5, 350},
                          {Merge, 0, 650},
                          {Merge, 3, 1100},
                          {Merge, 10, 2150},
                          {Expand, 0, 1500},
                          {Expand, 2, 21500},
                          {Expand, 3, 31500},
                          {Add, 107374170, 2147483647},
                          {Merge, 14316557, 2147483647},
                          {Expand, 214748, 2147481500},
                          {Expand, 214749, 2147483647}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Named(c.kind) + " level " + std::to_string(c.level));
        EXPECT_EQ(InGameModel::Price(c.kind, c.level), c.price);
        InGameModel model;
        // Setting the level is enough; the model's price has to follow without a purchase or a
        // frame.
        model.Level(c.kind).SetValue(c.level);
        EXPECT_EQ(model.RequiredMoney(c.kind).Value(), c.price) << "the model's price follows its level";
    }
}

TEST(UpgradeTable, TheGreedyBotTriesExpandThenAddThenMerge) {
    EXPECT_EQ(UpgradeTable::GreedyOrder(), (std::vector<PurchaseKind>{Expand, Add, Merge}));
}

// Each situation is reached by purchases, then the money is set; the buttons and labels follow the
// rule of each kind.
TEST_F(UpgradeTableTest, EachKindCanBeBoughtOrIsAtItsMaximumByItsOwnRule) {
    struct Case {
        const char* situation;
        std::vector<PurchaseKind> purchases;  // from a start on field 0 of 2 with one gondola
        int64_t money;
        // Both arrays are in the order add, merge, expand.
        bool canBuy[PurchaseKindCount];
        bool atMax[PurchaseKindCount];
    };
    // Merging needs three gondolas here: two are too few, three on the full first wheel will do,
    // and a merge leaves one. With 649 the merge fails by a single unit of its price of 650. On
    // the last field the two gondolas come along, so three more fill its five slots.
    const Case cases[] = {
        {"the start", {}, 300, {true, false, false}, {false, false, false}},
        {"the start with no money", {}, 0, {false, false, false}, {false, false, false}},
        {"two gondolas", {Add}, 1000000, {true, false, true}, {false, false, false}},
        {"a full first wheel", {Add, Add}, 1000000, {false, true, true}, {true, false, false}},
        {"a full wheel, short of a merge", {Add, Add}, 649, {false, false, false}, {true, false, false}},
        {"merged back to one", {Add, Add, Merge}, 1000000, {true, false, true}, {false, false, false}},
        {"the last field", {Add, Expand}, 1000000, {true, false, false}, {false, false, true}},
        {"the last field full",
         {Add, Expand, Add, Add, Add},
         1000000,
         {false, true, false},
         {true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        Game& game = StartGame({.slots = {3, 5}, .initialMoney = 1000000, .guestQueueLength = 0});
        for (PurchaseKind kind : c.purchases) Buy(kind);
        // Set after the purchases, which need the large starting sum, so that the case's own
        // amount decides what can be bought.
        game.Model().Money().SetValue(c.money);
        // Gives the buttons and labels a frame to take up the new amount before they are read.
        RunFrames(1);
        for (const Upgrade& upgrade : UpgradeTable::Kinds()) {
            SCOPED_TRACE(upgrade.name);
            const size_t i = static_cast<size_t>(upgrade.kind);
            EXPECT_EQ(game.CanPurchase(upgrade.kind), c.canBuy[i]);
            EXPECT_EQ(Buttons().ButtonOf(upgrade.kind)->Interactable(), c.canBuy[i]);
            EXPECT_EQ(game.IsMaxLevel(upgrade.kind), c.atMax[i]);
            const int price = game.Model().RequiredMoney(upgrade.kind).Value();
            EXPECT_EQ(Buttons().PriceTextOf(upgrade.kind)->GetText(),
                      c.atMax[i] ? "MAX" : "$" + NumberUtil::Shorten(price));
        }
        // Each case starts its own game, so the world is replaced before the next one.
        NewWorld();
        BindSystems();
    }
}

TEST_F(UpgradeTableTest, APurchaseUpgradesFirstThenPaysThePriceOfTheLevelBeforeThenRaisesTheLevel) {
    Game& game = StartGame({.slots = {4, 4}, .initialMoney = 100000, .guestQueueLength = 0});
    struct Seen {
        PurchaseKind kind;
        int price;
        int level;  // when the payment is published
        int gondolas;
        int field;
    };
    std::vector<Seen> seen;
    // The callback reads the game while the payment is being published, which is what reveals the
    // order of the steps. It fills `seen` by reference, so `seen` has to be declared before the
    // subscription.
    auto subscription = game.Events().purchase.AsObservable().Subscribe([&](const Purchase& p) {
        seen.push_back({p.kind, p.price, game.Model().Level(p.kind).Value(), ActiveWheel().GondolasCount(),
                        game.ActiveFieldIndex()});
    });
    for (PurchaseKind kind : {Add, Add, Merge, Expand, Add}) Buy(kind);
    // In the first row the wheel already has two gondolas while the level is still 0 and the price
    // is 250: upgraded, paid, not yet raised. The last Add costs 250 + 2 * 20 = 290, since a merge
    // or an expansion leaves the Add level alone.
    const std::vector<std::tuple<PurchaseKind, int, int, int, int>> expected{{Add, 250, 0, 2, 0},
                                                                             {Add, 270, 1, 3, 0},
                                                                             {Merge, 650, 0, 1, 0},
                                                                             {Expand, 1500, 0, 1, 1},
                                                                             {Add, 290, 2, 2, 1}};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::tuple(seen[i].kind, seen[i].price, seen[i].level, seen[i].gondolas, seen[i].field),
                  expected[i]);
    }
    EXPECT_EQ(Money(), 100000 - 250 - 270 - 650 - 1500 - 290);
    // Three adds, one merge and one expansion, each now counted in its level.
    const std::vector<int> levels{3, 1, 1};
    for (const Upgrade& upgrade : UpgradeTable::Kinds())
        EXPECT_EQ(game.Model().Level(upgrade.kind).Value(), levels[static_cast<size_t>(upgrade.kind)])
            << upgrade.name;
}

TEST_F(UpgradeTableTest, TheViewFindsEachKindsButtonAndLabelAndTheNamedOnesAreTheSame) {
    StartGame();
    ControlButtonsView& view = Buttons();
    EXPECT_EQ(view.ButtonOf(Add), view.AddButton());
    EXPECT_EQ(view.ButtonOf(Merge), view.MergeButton());
    EXPECT_EQ(view.ButtonOf(Expand), view.ExpandButton());
    EXPECT_EQ(view.PriceTextOf(Add), view.AddPriceText());
    EXPECT_EQ(view.PriceTextOf(Merge), view.MergePriceText());
    EXPECT_EQ(view.PriceTextOf(Expand), view.ExpandPriceText());
    // Untyped pointers let buttons and labels share one set; two kinds sharing either would make
    // it smaller than six.
    std::set<const void*> distinct;
    for (const Upgrade& upgrade : UpgradeTable::Kinds()) {
        distinct.insert(view.ButtonOf(upgrade.kind));
        distinct.insert(view.PriceTextOf(upgrade.kind));
    }
    EXPECT_EQ(distinct.size(), 2u * PurchaseKindCount);
}
