#pragma once

#include <cstdint>

#include "game/ParkState.h"

// A park as it is kept between launches: the park itself and what the earnings while away are
// reckoned from.
struct SavedPark {
    ParkState park;
    double savedAt = 0.0;  // Unix seconds, the wall clock at the save
    double steadyIncome = 0.0;  // dollars per second the active wheel earned steadily, unboosted, at the save
    int64_t uncollected = 0;  // earnings while away that were offered and not collected yet

    bool operator==(const SavedPark&) const = default;
};
