#pragma once

namespace engine {

// An engine service that takes part in the frame loop (tweens, tasks, physics, UI, rendering).
// Systems run in the order they were added to the loop.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    // After the components' FixedUpdate of each physics step; dt is the step length.
    virtual void FixedStep(float /*dt*/) {}
    // After the components' Update.
    virtual void LateFrame(float /*dt*/) {}
    // Drawing; alpha is how far the frame lies between the last two physics steps (0..1).
    virtual void Render(float /*alpha*/) {}
};

}  // namespace engine
