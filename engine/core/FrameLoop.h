#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Time.h"

namespace engine {

class Scene;

// One thread, one order per frame: the systems' BeginFrame (the UI resolves the press) and the
// press announced, fixed physics steps (0.02 s each, at most 0.1 s of catch-up), start hooks of new
// components, Update, late systems (tweens, tasks, UI), render, then the end of the frame removes
// destroyed objects. Input is read by the caller before RunFrame.
class FrameLoop {
public:
    static constexpr int64_t MaxCatchUpTicks = Time::TicksPerSecond / 10;  // 0.1 s

    explicit FrameLoop(Scene& scene) : _scene(scene) {}
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // A system runs in one loop at a time. Systems join and leave between frames (asserted).
    void AddSystem(FrameSystem& system);
    void RemoveSystem(FrameSystem& system);
    const std::vector<FrameSystem*>& Systems() const { return _systems; }
    // Changes whenever a system joins or leaves; never 0.
    std::uint64_t Version() const { return _version; }
    void SetRenderingEnabled(bool enabled) { _render = enabled; }

    // deltaTime in seconds, counted on the clock in whole ticks (see Time). Not from inside a frame.
    void RunFrame(double deltaTime);
    int FixedStepsLastFrame() const { return _fixedStepsLastFrame; }

private:
    friend class FrameSystem;

    Scene& _scene;
    std::vector<FrameSystem*> _systems;
    std::uint64_t _version = 1;
    int64_t _fixedAccumulatorTicks = 0;  // frame time not yet stepped, at most MaxCatchUpTicks
    int _fixedStepsLastFrame = 0;
    bool _render = true;
    bool _inFrame = false;  // while RunFrame runs
};

}  // namespace engine
