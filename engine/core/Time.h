#pragma once

namespace engine {

// The game clock, advanced by the frame loop. Inside a fixed step, Now() is the fixed-step clock
// and DeltaTime() the step length, so code reads one clock wherever it runs.
class Time {
public:
    static constexpr float FixedDeltaTime = 0.02f;  // seconds per physics step

    static float Now() { return s_inFixedStep ? s_fixedTime : s_time; }
    static float DeltaTime() { return s_inFixedStep ? FixedDeltaTime : s_deltaTime; }
    static float FrameTime() { return s_time; }
    static long FrameCount() { return s_frameCount; }
    static bool InFixedStep() { return s_inFixedStep; }

    // Used by the frame loop and by tests that drive time themselves.
    static void Reset();
    static void BeginFrame(float deltaTime);
    static void BeginFixedStep();
    static void EndFixedStep();

private:
    static inline float s_time = 0.0f;
    static inline float s_deltaTime = 0.0f;
    static inline float s_fixedTime = 0.0f;
    static inline long s_frameCount = 0;
    static inline bool s_inFixedStep = false;
};

}  // namespace engine
