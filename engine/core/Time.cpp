/*
 * Advances the frame clock and the fixed-step clock by whole ticks; the caller brackets each fixed
 * step with BeginFixedStep and EndFixedStep.
 */
#include "engine/core/Time.h"

#include <cmath>

namespace engine {

int64_t Time::TicksOf(double seconds) {
    // Rounds to the nearest tick: 0.02 s gives 12000, the fixed step.
    return std::llround(seconds * static_cast<double>(TicksPerSecond));
}

void Time::Reset() {
    StartAt(0.0);
    _frameCount = 0;
}

void Time::StartAt(double seconds) {
    _frameTicks = TicksOf(seconds);
    _fixedTicks = _frameTicks;
    _deltaTime = 0.0f;
    _inFixedStep = false;
}

void Time::BeginFrame(int64_t ticks) {
    _deltaTime = static_cast<float>(Seconds(ticks));
    _frameTicks += ticks;
    ++_frameCount;
}

void Time::BeginFixedStep() {
    _fixedTicks += FixedStepTicks;
    _inFixedStep = true;
}

void Time::EndFixedStep() {
    _inFixedStep = false;
}

}  // namespace engine
