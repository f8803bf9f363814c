#pragma once

#include <vector>

#include "engine/core/FrameSystem.h"

namespace engine {

class Scene;

// One thread, one order per frame: fixed physics steps (0.02 s each, at most 0.1 s of catch-up),
// start hooks of new components, Update, late systems (tweens, tasks, UI), render, then the end of
// the frame removes destroyed objects. Input is read by the caller before RunFrame.
class FrameLoop {
public:
    static constexpr float MaxCatchUpSeconds = 0.1f;

    explicit FrameLoop(Scene& scene) : _scene(scene) {}

    void AddSystem(FrameSystem& system) { _systems.push_back(&system); }
    void RemoveSystem(FrameSystem& system);
    void SetRenderingEnabled(bool enabled) { _render = enabled; }

    void RunFrame(float deltaTime);
    int FixedStepsLastFrame() const { return _fixedStepsLastFrame; }

private:
    Scene& _scene;
    std::vector<FrameSystem*> _systems;
    float _fixedAccumulator = 0.0f;
    int _fixedStepsLastFrame = 0;
    bool _render = true;
};

}  // namespace engine
