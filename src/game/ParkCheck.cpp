/*
 * Compares a park's levels, active field, gondola count and clear time with each other and with
 * the game's fields, returning at the first mismatch. The order matters: the expand level is held
 * to the last field before it picks the wheel, and the wheel is known before its slots are
 * compared.
 */
#include "game/ParkCheck.h"

#include <string>

#include "field/Field.h"
#include "game/Game.h"
#include "wheel/FerrisWheelContainer.h"

namespace {
// A kind absent from the list counts as level 0; on duplicates the first entry wins.
int LevelOf(const ParkState& park, PurchaseKind kind) {
    for (const ParkState::UpgradeLevel& level : park.levels)
        if (level.kind == PurchaseKindName(kind)) return level.level;
    return 0;
}
}  // namespace

engine::Status CheckParkFits(const ParkState& park, const Game& game) {
    using engine::Status;
    const int fields = static_cast<int>(game.Fields().size());
    const int expand = LevelOf(park, PurchaseKind::Expand);
    // Levels count from 0, so three fields allow expand up to 2; with no fields even level 0
    // fails.
    if (expand > fields - 1)
        return Status::Fail("expand level " + std::to_string(expand) + " is past the last field (" +
                            std::to_string(fields - 1) + ")");
    if (park.activeField != expand)
        return Status::Fail("field " + std::to_string(park.activeField) + " is active at expand level " +
                            std::to_string(expand));
    // Every Add hangs one gondola on the first one, every Merge folds three into one.
    const int64_t made = 1 + int64_t{LevelOf(park, PurchaseKind::Add)} - 2 * int64_t{LevelOf(park, PurchaseKind::Merge)};
    const int64_t held = static_cast<int64_t>(park.gondolas.size());
    if (held != made)
        return Status::Fail(std::to_string(held) + " gondolas where the add and merge levels make " + std::to_string(made));
    const FerrisWheelContainer* wheel = game.Fields()[expand]->FerrisWheel();
    if (!wheel) return Status::Fail("field " + std::to_string(expand) + " has no wheel");
    // Matching the levels is not enough: Add 1 and Merge 1 make 0 gondolas, which a park holding
    // none would match.
    if (held < 1 || held > wheel->MaxGondolaCount())
        return Status::Fail(std::to_string(held) + " gondolas on a wheel of " + std::to_string(wheel->MaxGondolaCount()) +
                            " slots");
    // A complete park without a clear time passes; only the reverse fails.
    const bool complete = expand == fields - 1 && held == wheel->MaxGondolaCount();
    if (park.clearedAt && !complete) return Status::Fail("a clear time on a park that is not complete");
    return Status::Ok();
}
