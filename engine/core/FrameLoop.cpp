#include "engine/core/FrameLoop.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

void FrameLoop::RemoveSystem(FrameSystem& system) {
    _systems.erase(std::remove(_systems.begin(), _systems.end(), &system), _systems.end());
}

void FrameLoop::RunFrame(float deltaTime) {
    Time::BeginFrame(deltaTime);
    _fixedAccumulator = std::min(_fixedAccumulator + deltaTime, MaxCatchUpSeconds);
    _fixedStepsLastFrame = 0;
    // A small tolerance keeps 60 fps frames from skipping a step through rounding.
    while (_fixedAccumulator >= Time::FixedDeltaTime - 1e-6f) {
        _fixedAccumulator -= Time::FixedDeltaTime;
        ++_fixedStepsLastFrame;
        Time::BeginFixedStep();
        _scene.RunFixedUpdate();
        for (FrameSystem* system : _systems) system->FixedStep(Time::FixedDeltaTime);
        Time::EndFixedStep();
    }
    _scene.RunPendingStarts();
    _scene.RunUpdate();
    for (FrameSystem* system : _systems) system->LateFrame(deltaTime);
    if (_render) {
        float alpha = std::clamp(_fixedAccumulator / Time::FixedDeltaTime, 0.0f, 1.0f);
        for (FrameSystem* system : _systems) system->Render(alpha);
    }
    _scene.EndFrame();
}

}  // namespace engine
