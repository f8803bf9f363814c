#pragma once

namespace engine {

// SIGTERM and SIGINT end the game's run the way closing its window does: the frame loop stops
// before its next frame and the run finishes normally, so its outputs are written whole (or, when
// the run ends unfinished, not at all) and the park is saved. A second signal ends the program at
// once, should finishing hang. Headless runs get this too; SDL would otherwise take the signals
// into an event queue that only a window reads.
void CatchQuitSignals();
// A quit signal arrived since CatchQuitSignals; the loop's next turn ends the run.
bool QuitSignalled();

}  // namespace engine
