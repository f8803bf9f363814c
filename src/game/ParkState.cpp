/*
 * Copies a live game's money, levels, gondola colours and times into a plain value.
 */
#include "game/ParkState.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "field/Field.h"
#include "game/Game.h"
#include "game/UpgradeTable.h"
#include "wheel/FerrisWheelContainer.h"
#include "wheel/Gondola.h"

ParkState CaptureParkState(const Game& game) {
    const InGameModel& model = game.Model();
    ParkState park;
    park.money = model.Money().Value();
    for (const Upgrade& upgrade : UpgradeTable::Kinds())
        park.levels.push_back({std::string(upgrade.name), model.Level(upgrade.kind).Value()});
    // Empty slots are skipped, so a position in the list is not a slot number; without an active
    // field the list stays empty.
    if (const Field* field = game.ActiveField())
        for (const auto& gondola : field->FerrisWheel()->GetAllGondolas())
            if (gondola) park.gondolas.push_back({gondola->Color()});
    park.activeField = game.ActiveFieldIndex();
    // Both times become offsets from the start: clock 500 and start 200 give 300.
    park.playedSeconds = game.GetWorld().GetTime().FrameTime() - game.StartedAt();
    if (game.IsCleared()) park.clearedAt = game.ClearedAt() - game.StartedAt();
    return park;
}
