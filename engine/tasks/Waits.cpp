#include "engine/tasks/Waits.h"

#include "engine/core/Time.h"

namespace engine {
namespace {
// A wait of float seconds lands a hair off the clock's ticks; the deadline still counts as met.
constexpr double DeadlineTolerance = 1e-5;
}  // namespace

FrameAwaiter WaitSeconds(float seconds) {
    const double deadline = Time::Now() + seconds;
    return FrameAwaiter([deadline] { return Time::Now() + DeadlineTolerance >= deadline; }, true);
}

FrameAwaiter NextFrame() {
    long frame = Time::FrameCount();
    return FrameAwaiter([frame] { return Time::FrameCount() > frame; }, false);
}

}  // namespace engine
