#include "engine/core/Time.h"

#include <cmath>

namespace engine {

int64_t Time::TicksOf(double seconds) {
    return std::llround(seconds * static_cast<double>(TicksPerSecond));
}

void Time::Reset() {
    StartAt(0.0);
    s_frameCount = 0;
}

void Time::StartAt(double seconds) {
    s_frameTicks = TicksOf(seconds);
    s_fixedTicks = s_frameTicks;
    s_deltaTime = 0.0f;
    s_inFixedStep = false;
}

void Time::BeginFrame(int64_t ticks) {
    s_deltaTime = static_cast<float>(Seconds(ticks));
    s_frameTicks += ticks;
    ++s_frameCount;
}

void Time::BeginFixedStep() {
    s_fixedTicks += FixedStepTicks;
    s_inFixedStep = true;
}

void Time::EndFixedStep() {
    s_inFixedStep = false;
}

}  // namespace engine
