#pragma once

namespace engine {

class FrameLoop;
class World;

// An engine service that takes part in the frame loop (tweens, tasks, physics, UI, rendering).
// Systems run in the order they were added to the loop. One that is destroyed first leaves its
// loop, so the world never finds a system that is gone.
class FrameSystem {
public:
    FrameSystem() = default;
    FrameSystem(const FrameSystem&) = delete;
    FrameSystem& operator=(const FrameSystem&) = delete;
    virtual ~FrameSystem();
    // First in the frame, once its input is read, before any hook or physics step: the UI resolves
    // the frame's press here.
    virtual void BeginFrame() {}
    // After the components' FixedUpdate of each physics step; dt is the step length.
    virtual void FixedStep(float /*dt*/) {}
    // After the components' Update.
    virtual void LateFrame(float /*dt*/) {}
    // Drawing; alpha is how far the frame lies between the last two physics steps (0..1).
    virtual void Render(float /*alpha*/) {}

protected:
    // The world of the loop the system runs in, or null while it runs in none.
    World* LoopWorld() const;

private:
    friend class FrameLoop;
    FrameLoop* _loop = nullptr;  // the loop it runs in, if any
};

}  // namespace engine
