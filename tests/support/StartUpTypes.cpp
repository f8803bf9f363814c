#include "support/StartUpTypes.h"

#include "game/GameComponents.h"

namespace {
// Before main, so before any test makes a world: the game's and the engine's types.
const bool GameTypesRegistered = (RegisterGameComponents(), true);
}  // namespace
