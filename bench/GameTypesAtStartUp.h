#pragma once

#include "game/GameComponents.h"

// The game's and the engine's types join the registries at start-up, before a benchmark makes its
// first world, as in the program.
inline const bool GameTypesRegistered = (RegisterGameComponents(), true);
