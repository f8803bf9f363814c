#pragma once

#include <functional>
#include <optional>

namespace engine {

// How the platform drives frames. The desktop loops until `frame` says stop, then returns what
// `finished` returns. The browser must never be blocked: frames run from its animation frames (as
// many as fit in a slice when `asFastAsPossible`, the headless runs), DriveFrames returns nullopt
// before the first one, and `finished`'s result becomes the exit status of the page's program.
// FrameDriver.desktop.cpp and FrameDriver.web.cpp are the two sides; CMake picks one.
std::optional<int> DriveFrames(std::function<bool()> frame, std::function<int()> finished,
                               bool asFastAsPossible);

// Sleeps between frames where the platform does not pace them itself (on the web it does).
void WaitBetweenFrames(double milliseconds);

}  // namespace engine
