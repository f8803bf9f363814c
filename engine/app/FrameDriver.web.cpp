#include "engine/app/FrameDriver.h"

#include <emscripten.h>

#include <chrono>

namespace engine {
namespace {

// Headless runs hand the browser back its thread this often, so the page stays responsive.
constexpr double SliceMilliseconds = 25.0;

struct Driver {
    std::function<bool()> frame;
    std::function<int()> finished;
    bool asFastAsPossible = false;
};
Driver* active = nullptr;

void Tick() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    do {
        if (!active->frame()) {
            emscripten_cancel_main_loop();
            // Left alive: the program ends here, and the page may still read its files.
            const int status = active->finished ? active->finished() : 0;
            emscripten_force_exit(status);
            return;
        }
    } while (active->asFastAsPossible &&
             std::chrono::duration<double, std::milli>(Clock::now() - start).count() < SliceMilliseconds);
}

}  // namespace

std::optional<int> DriveFrames(std::function<bool()> frame, std::function<int()> finished,
                               bool asFastAsPossible) {
    active = new Driver{std::move(frame), std::move(finished), asFastAsPossible};
    emscripten_set_main_loop(Tick, 0, 0);
    // Headless: the next slice at once instead of at the next display refresh.
    if (asFastAsPossible) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return std::nullopt;
}

void WaitBetweenFrames(double) {}

}  // namespace engine
