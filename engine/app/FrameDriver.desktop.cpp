/*
 * Runs frames in a blocking loop on the caller's thread.
 */
#include "engine/app/FrameDriver.h"

#include <SDL.h>

namespace engine {

std::optional<int> DriveFrames(std::function<bool()> frame, std::function<int()> finished, bool) {
    while (frame()) {
    }
    return finished ? finished() : 0;
}

void WaitBetweenFrames(double milliseconds) {
    // The fraction is dropped: 2.9 sleeps 2 ms, 0.9 not at all.
    if (milliseconds >= 1.0) SDL_Delay(static_cast<Uint32>(milliseconds));
}

}  // namespace engine
