#include "engine/tasks/Waits.h"

#include "engine/core/Time.h"

namespace engine {
namespace {
// A wait of float seconds lands a hair off the clock's ticks; the deadline still counts as met.
constexpr double DeadlineTolerance = 1e-5;
}  // namespace

FrameAwaiter WaitSeconds(World& world, float seconds) {
    const double deadline = Time::Now() + seconds;
    return FrameAwaiter(
        world, [deadline] { return Time::Now() + DeadlineTolerance >= deadline; }, true);
}

FrameAwaiter NextFrame(World& world) {
    long frame = Time::FrameCount();
    return FrameAwaiter(
        world, [frame] { return Time::FrameCount() > frame; }, false);
}

}  // namespace engine
