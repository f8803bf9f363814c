#pragma once

#include <cstdint>

namespace engine {

// The game clock, advanced by the frame loop. Inside a fixed step, Now() is the fixed-step clock
// and DeltaTime() the step length, so code reads one clock wherever it runs.
//
// Both clocks count whole ticks of 1/600000 s, so however long a run lasts they neither drift nor
// stop: the fixed step and a 60 fps frame are whole numbers of ticks, and any other frame length is
// rounded to the nearest tick (under a microsecond). Times read from the clock are doubles, exact to
// well below a microsecond for centuries of play; keep them in doubles too.
class Time {
public:
    static constexpr int64_t TicksPerSecond = 600000;
    static constexpr float FixedDeltaTime = 0.02f;  // seconds per physics step
    static constexpr int64_t FixedStepTicks = TicksPerSecond / 50;

    static double Now() { return Seconds(s_inFixedStep ? s_fixedTicks : s_frameTicks); }
    static float DeltaTime() { return s_inFixedStep ? FixedDeltaTime : s_deltaTime; }
    static double FrameTime() { return Seconds(s_frameTicks); }
    static int64_t FrameTicks() { return s_frameTicks; }
    static long FrameCount() { return s_frameCount; }
    static bool InFixedStep() { return s_inFixedStep; }

    static int64_t TicksOf(double seconds);
    static double Seconds(int64_t ticks) { return static_cast<double>(ticks) / TicksPerSecond; }

    // Used by the frame loop and by tests that drive time themselves.
    static void Reset();
    // Both clocks at `seconds`, as if the game had run that long already (long-run tests).
    static void StartAt(double seconds);
    static void BeginFrame(int64_t ticks);
    static void BeginFixedStep();
    static void EndFixedStep();

private:
    static inline int64_t s_frameTicks = 0;
    static inline int64_t s_fixedTicks = 0;
    static inline float s_deltaTime = 0.0f;
    static inline long s_frameCount = 0;
    static inline bool s_inFixedStep = false;
};

}  // namespace engine
