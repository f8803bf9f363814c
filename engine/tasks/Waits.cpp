#include "engine/tasks/Waits.h"

#include "engine/core/Time.h"

namespace engine {
namespace {
// Sums of float frame times land an ulp or two short of a deadline they should meet.
constexpr float DeadlineTolerance = 1e-5f;
}  // namespace

FrameAwaiter WaitSeconds(float seconds) {
    float deadline = Time::Now() + seconds;
    return FrameAwaiter([deadline] { return Time::Now() + DeadlineTolerance >= deadline; }, true);
}

FrameAwaiter NextFrame() {
    long frame = Time::FrameCount();
    return FrameAwaiter([frame] { return Time::FrameCount() > frame; }, false);
}

}  // namespace engine
