#pragma once

#include <cstdint>

namespace engine {

// The game clock of one world, advanced by its frame loop. Inside a fixed step, Now() is the fixed-step clock
// and DeltaTime() the step length, so code reads one clock wherever it runs.
//
// Both clocks count whole ticks of 1/600000 s, so however long a run lasts they neither drift nor
// stop: the fixed step and a 60 fps frame are whole numbers of ticks, and any other frame length is
// rounded to the nearest tick (under a microsecond). Times read from the clock are doubles, exact to
// well below a microsecond for centuries of play; keep them in doubles too.
class Time {
public:
    static constexpr int64_t TicksPerSecond = 600000;
    // The physics step, 50 a second; the one step length of the engine (PhysicsWorld::Step is
    // given it by the physics system, the benchmarks' bare Bullet replay steps by it too).
    static constexpr int64_t FixedStepTicks = TicksPerSecond / 50;
    static constexpr float FixedDeltaTime = static_cast<float>(FixedStepTicks) / TicksPerSecond;  // seconds

    double Now() const { return Seconds(_inFixedStep ? _fixedTicks : _frameTicks); }
    float DeltaTime() const { return _inFixedStep ? FixedDeltaTime : _deltaTime; }
    double FrameTime() const { return Seconds(_frameTicks); }
    int64_t FrameTicks() const { return _frameTicks; }
    long FrameCount() const { return _frameCount; }
    bool InFixedStep() const { return _inFixedStep; }

    static int64_t TicksOf(double seconds);
    static double Seconds(int64_t ticks) { return static_cast<double>(ticks) / TicksPerSecond; }

    // Used by the frame loop and by tests that drive time themselves.
    void Reset();
    // Both clocks at `seconds`, as if the game had run that long already (long-run tests).
    void StartAt(double seconds);
    void BeginFrame(int64_t ticks);
    void BeginFixedStep();
    void EndFixedStep();

private:
    int64_t _frameTicks = 0;
    int64_t _fixedTicks = 0;
    float _deltaTime = 0.0f;
    long _frameCount = 0;
    bool _inFixedStep = false;
};

}  // namespace engine
