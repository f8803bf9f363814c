#pragma once

#include "engine/core/Status.h"
#include "game/ParkState.h"

class Game;

// Whether a park read from a save can be the park of this scene's game: its field exists and is the
// one its Expand level reached, its gondolas are as many as its Add and Merge levels made them and
// fit that field's wheel, and a clear time only on a complete park. Fails with what does not fit, in
// words for one line. The game must be loaded (its fields known), not necessarily started.
engine::Status CheckParkFits(const ParkState& park, const Game& game);
