#include "engine/core/FrameLoop.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

FrameSystem::~FrameSystem() {
    if (_loop) _loop->RemoveSystem(*this);
}

World* FrameSystem::LoopWorld() const {
    return _loop ? &_loop->_scene.GetWorld() : nullptr;
}

FrameLoop::~FrameLoop() {
    for (FrameSystem* system : _systems) system->_loop = nullptr;
}

void FrameLoop::AddSystem(FrameSystem& system) {
    FERRIS_ASSERT(!_inFrame, "systems join a frame loop between frames");
    if (system._loop) system._loop->RemoveSystem(system);
    system._loop = this;
    _systems.push_back(&system);
    ++_version;
}

void FrameLoop::RemoveSystem(FrameSystem& system) {
    if (system._loop != this) return;
    FERRIS_ASSERT(!_inFrame, "systems leave a frame loop between frames");
    system._loop = nullptr;
    _systems.erase(std::remove(_systems.begin(), _systems.end(), &system), _systems.end());
    ++_version;
}

void FrameLoop::RunFrame(double deltaTime) {
    FERRIS_ASSERT(!_inFrame, "a frame runs to its end before the next starts");
    _inFrame = true;
    const int64_t ticks = Time::TicksOf(deltaTime);
    Time& clock = _scene.GetWorld().GetTime();
    clock.BeginFrame(ticks);
    // The press first: the UI says whether a button took it, then the press is announced, so what
    // answers it (a boost) does so before this frame's physics steps.
    for (FrameSystem* system : _systems) system->BeginFrame();
    _scene.GetWorld().GetInput().AnnouncePress();
    const float frameSeconds = clock.DeltaTime();
    // On whole ticks a 60 fps frame steps exactly as often as the frame time says, without rounding.
    _fixedAccumulatorTicks = std::min(_fixedAccumulatorTicks + ticks, MaxCatchUpTicks);
    _fixedStepsLastFrame = 0;
    while (_fixedAccumulatorTicks >= Time::FixedStepTicks) {
        _fixedAccumulatorTicks -= Time::FixedStepTicks;
        ++_fixedStepsLastFrame;
        clock.BeginFixedStep();
        _scene.RunFixedUpdate();
        for (FrameSystem* system : _systems) system->FixedStep(Time::FixedDeltaTime);
        clock.EndFixedStep();
    }
    _scene.RunPendingStarts();
    _scene.RunUpdate();
    for (FrameSystem* system : _systems) system->LateFrame(frameSeconds);
    if (_render) {
        const float alpha =
            std::clamp(static_cast<float>(_fixedAccumulatorTicks) / static_cast<float>(Time::FixedStepTicks),
                       0.0f, 1.0f);
        for (FrameSystem* system : _systems) system->Render(alpha);
    }
    _scene.EndFrame();
    _inFrame = false;
}

}  // namespace engine
