/*
 * Holds the rules, prices, texts and sounds of the upgrades as one compile-time table, with small
 * functions for the parts that depend on the running game. Lookups index the table by the kind's
 * number, which a compile-time check keeps valid. The functions read the game's active field and
 * wheel afresh on each call, so nothing about a game is stored here. A row's apply does not test
 * its own rule: isMaxLevel and isPossible have to be asked first.
 */
#include "game/UpgradeTable.h"

#include <algorithm>
#include <array>
#include <string>

#include "field/Field.h"
#include "game/Game.h"
#include "game/Parameters.h"
#include "util/NumberUtil.h"
#include "wheel/FerrisWheelContainer.h"

namespace {
bool Never(const Game&) {
    return false;
}
bool Always(const Game&) {
    return true;
}

// MergeLastThree writes its three indices out by hand, so this number and that list must change
// together.
constexpr int MergedGondolas = 3;

// Needs an active field that has a wheel; both pointers are followed unchecked.
const FerrisWheelContainer& ActiveWheel(const Game& game) {
    return *game.ActiveField()->FerrisWheel();
}

// Folds the last three gondolas of the active wheel into the first of them.
void MergeLastThree(Game& game) {
    FerrisWheelContainer& wheel = *game.ActiveField()->FerrisWheel();
    const int n = wheel.GondolasCount();
    // With 8 gondolas this merges 5, 6 and 7. Below three the first index would be negative, which
    // the Merge row's isPossible rules out beforehand.
    wheel.MergeGondolas({n - 3, n - 2, n - 1});
}

std::string SlotsFilled(const Game& game) {
    const FerrisWheelContainer& wheel = ActiveWheel(game);
    return std::to_string(wheel.GondolasCount()) + "/" + std::to_string(wheel.MaxGondolaCount());
}

// The merged gondolas leave their slots; the survivor keeps its own.
std::string SlotsFreed(const Game&) {
    return "+" + std::to_string(MergedGondolas - 1) + " slots";
}

// What the next field's wheel holds beyond the active one; nothing on the last field.
std::string SlotsOfTheNextField(const Game& game) {
    // Must come before the lookup below: on the last field, index + 1 would run past the end of
    // the fields.
    if (game.ExpandIsMaxLevel()) return "";
    const int next = game.Fields()[game.ActiveFieldIndex() + 1]->FerrisWheel()->MaxGondolaCount();
    const int more = next - ActiveWheel(game).MaxGondolaCount();
    // From 24 slots to 30 the badge reads "+6 slots"; if the next wheel holds no more than this
    // one, it gives that wheel's total instead, such as "24 slots".
    return more > 0 ? "+" + std::to_string(more) + " slots" : std::to_string(next) + " slots";
}

// Rows must stand in the order of PurchaseKind's numbers. A row without a later sound has a null
// laterSoundDelay, so test it before calling.
constexpr std::array<Upgrade, PurchaseKindCount> Table{{
    {.kind = PurchaseKind::Add,
     .name = "add",
     .label = "Add",
     .basePrice = 250,
     .pricePerLevel = 20,
     .isMaxLevel = [](const Game& game) { return game.AddIsMaxLevel(); },
     .isPossible = Always,
     .apply = [](Game& game) { game.AddEarner(true); },
     .buttonField = "_addButton",
     .priceTextField = "_addRequiredMoneyText",
     .effectTextField = "_addEffectText",
     .refusedHintField = "_addRefusedHint",
     .effect = SlotsFilled,
     .atMaxHint = "Wheel full",
     .impossibleHint = {},
     .soundField = "_addSound",
     .sound = "add",
     .laterSoundField = {},
     .laterSound = {},
     .laterSoundDelay = nullptr,
     .chartColor = "#2f6fdb",
     .chartShape = ChartMarkShape::Circle,
     .greedyRank = 1,
     .makesRoomFor = std::nullopt},
    {.kind = PurchaseKind::Merge,
     .name = "merge",
     .label = "Merge",
     .basePrice = 650,
     .pricePerLevel = 150,
     .isMaxLevel = Never,
     .isPossible = [](const Game& game) { return ActiveWheel(game).GondolasCount() >= MergedGondolas; },
     .apply = MergeLastThree,
     .buttonField = "_mergeButton",
     .priceTextField = "_mergeRequiredMoneyText",
     .effectTextField = "_mergeEffectText",
     .refusedHintField = "_mergeRefusedHint",
     .effect = SlotsFreed,
     .atMaxHint = {},
     .impossibleHint = "Needs 3 gondolas",
     .soundField = "_mergeSound",
     .sound = "merge",
     .laterSoundField = "_mergeLandSound",
     .laterSound = "merge land",
     // The survivor punches when the others have flown in.
     .laterSoundDelay = [](const Parameters& parameters) { return parameters._mergeDelay3; },
     .chartColor = "#9b3fd1",
     .chartShape = ChartMarkShape::Square,
     .greedyRank = 2,
     .makesRoomFor = PurchaseKind::Add},
    {.kind = PurchaseKind::Expand,
     .name = "expand",
     .label = "Expand",
     .basePrice = 1500,
     .pricePerLevel = 10000,
     .isMaxLevel = [](const Game& game) { return game.ExpandIsMaxLevel(); },
     .isPossible = Always,
     .apply = [](Game& game) { game.ActivateField(game.Model().ExpandLevel().Value() + 1, true); },
     .buttonField = "_expandButton",
     .priceTextField = "_expandRequiredMoneyText",
     .effectTextField = "_expandEffectText",
     .refusedHintField = "_expandRefusedHint",
     .effect = SlotsOfTheNextField,
     .atMaxHint = "Last field",
     .impossibleHint = {},
     .soundField = "_expandSound",
     .sound = "expand",
     .laterSoundField = {},
     .laterSound = {},
     .laterSoundDelay = nullptr,
     .chartColor = "#d6304a",
     .chartShape = ChartMarkShape::Triangle,
     .greedyRank = 0,
     .makesRoomFor = std::nullopt},
}};

// Runs in the compiler: a row moved or a kind renumbered without the other stops the build,
// instead of letting Of return the wrong upgrade.
constexpr bool RowsFollowTheKinds() {
    for (int i = 0; i < PurchaseKindCount; ++i)
        if (static_cast<int>(Table[i].kind) != i) return false;
    return true;
}
static_assert(RowsFollowTheKinds(), "row i of the upgrade table is the kind numbered i");
}  // namespace

std::span<const Upgrade> UpgradeTable::Kinds() {
    return Table;
}

const Upgrade& UpgradeTable::Of(PurchaseKind kind) {
    // No range check, so the kind must be one of the table's own.
    return Table[static_cast<size_t>(kind)];
}

const std::vector<PurchaseKind>& UpgradeTable::GreedyOrder() {
    // Built on the first call and kept for the whole program, so the returned reference stays
    // valid. The constant table is sorted as a copy; ranks 0, 1 and 2 give Expand, Add, Merge, and
    // equal ranks would keep the table's order.
    static const std::vector<PurchaseKind> order = [] {
        std::vector<Upgrade> rows(Table.begin(), Table.end());
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Upgrade& a, const Upgrade& b) { return a.greedyRank < b.greedyRank; });
        std::vector<PurchaseKind> kinds;
        for (const Upgrade& row : rows) kinds.push_back(row.kind);
        return kinds;
    }();
    return order;
}

std::string UpgradeTable::RefusedHint(const Game& game, PurchaseKind kind) {
    const Upgrade& upgrade = Of(kind);
    // The maximum is tested first, as isPossible only has meaning below it; money comes last, so a
    // full wheel says so even to a player who is also short of cash.
    if (upgrade.isMaxLevel(game)) return std::string(upgrade.atMaxHint);
    if (!upgrade.isPossible(game)) return std::string(upgrade.impossibleHint);
    // A price of 250 with 130 in hand leaves 120 missing; zero or less means the price is covered
    // and the hint is empty.
    const int64_t missing = game.Model().RequiredMoney(kind).Value() - game.Model().Money().Value();
    return missing > 0 ? "Need $" + NumberUtil::Shorten(static_cast<double>(missing)) : "";
}

std::string_view PurchaseKindName(PurchaseKind kind) {
    return UpgradeTable::Of(kind).name;
}
