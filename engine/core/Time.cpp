#include "engine/core/Time.h"

namespace engine {

void Time::Reset() {
    s_time = 0.0f;
    s_deltaTime = 0.0f;
    s_fixedTime = 0.0f;
    s_frameCount = 0;
    s_inFixedStep = false;
}

void Time::BeginFrame(float deltaTime) {
    s_deltaTime = deltaTime;
    s_time += deltaTime;
    ++s_frameCount;
}

void Time::BeginFixedStep() {
    s_fixedTime += FixedDeltaTime;
    s_inFixedStep = true;
}

void Time::EndFixedStep() {
    s_inFixedStep = false;
}

}  // namespace engine
