#pragma once

#include <string>

#include "engine/core/Status.h"
#include "game/SavedPark.h"

// The save as a JSON document: the format's number, the program's version, "savedAt", the park
// and the away-earnings figures. Reading checks the document on its own (its kind, its format, every
// value's type and range); whether the park fits the scene is ParkCheck's.
class ParkSaveDocument {
public:
    static constexpr int Format = 1;
    // Far above any park: a larger file is not a save.
    static constexpr size_t MaxBytes = 1 << 20;
    // The ranges a save's figures are read in. Far beyond any session and any clock, but a park
    // can be played on past them: it is then written at their ends, so the game never writes a
    // save it would refuse to read.
    static constexpr double MaxPlayedSeconds = 1e10;  // centuries, well inside the game clock's range
    static constexpr double MaxSavedAtSeconds = 1e12;  // either side of 1970
    static constexpr double MaxSteadyIncome = 1e15;  // dollars per second

    static std::string Write(const SavedPark& saved);
    // Fails with what is wrong, in words for one line ("not JSON", "format 7 is from a newer version").
    static engine::Result<SavedPark> Read(const std::string& text);
};
