#pragma once

#include "engine/core/FrameSystem.h"

namespace engine {

class World;

// Writes the animators' poses to their bones just before a frame is drawn. While one is alive,
// animators only step their state machines in Update and leave the bones to it, so frames that
// draw nothing (headless runs) skip working out and writing poses; what is drawn is the same.
// In a world that is never drawn (no display at all), animators do not keep what a pose is made of
// either. Add it before the systems that draw.
class AnimationSystem final : public FrameSystem {
public:
    explicit AnimationSystem(World& world, bool everDrawn = true) : _world(world), _everDrawn(everDrawn) {}
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // The system in the world's frame loop, or null.
    static AnimationSystem* Of(const World& world);

    void Render(float alpha) override;
    // Whether a frame of this world may be drawn, so poses must be kept.
    bool EverDrawn() const { return _everDrawn; }

private:
    World& _world;
    bool _everDrawn;
};

}  // namespace engine
