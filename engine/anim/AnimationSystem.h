#pragma once

#include "engine/core/FrameSystem.h"

namespace engine {

class World;

// Writes the animators' poses to their bones just before a frame is drawn. While one is alive,
// animators only step their state machines in Update and leave the bones to it, so frames that
// draw nothing (headless runs) skip working out and writing poses; what is drawn is the same.
// Add it before the systems that draw.
class AnimationSystem final : public FrameSystem {
public:
    explicit AnimationSystem(World& world) : _world(world) {}
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // The system in the world's frame loop, or null.
    static AnimationSystem* Of(const World& world);

    void Render(float alpha) override;

private:
    World& _world;
};

}  // namespace engine
