#include "engine/tasks/Waits.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// A wait of float seconds lands a hair off the clock's ticks; the deadline still counts as met.
constexpr double DeadlineTolerance = 1e-5;
}  // namespace

FrameAwaiter WaitSeconds(World& world, float seconds) {
    const Time* clock = &world.GetTime();
    const double deadline = clock->Now() + seconds;
    return FrameAwaiter(
        world, [clock, deadline] { return clock->Now() + DeadlineTolerance >= deadline; }, true);
}

FrameAwaiter NextFrame(World& world) {
    const Time* clock = &world.GetTime();
    const long frame = clock->FrameCount();
    return FrameAwaiter(
        world, [clock, frame] { return clock->FrameCount() > frame; }, false);
}

}  // namespace engine
