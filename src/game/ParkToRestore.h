#pragma once

#include <optional>

#include "game/ParkState.h"

// The park the next game to start rebuilds instead of starting a new one: set by the program after
// the scene has loaded and before its first frame, kept by the world (so across scene loads) and
// taken by the game that starts first. A restart therefore starts a new park.
struct ParkToRestore {
    std::optional<ParkState> park;
};
