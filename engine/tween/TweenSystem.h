#pragma once

#include <memory>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenUpdate.h"

namespace engine {

class Transform;
class World;

// Owns and advances every tween: frame-time tweens in LateFrame, fixed-step tweens in FixedStep.
// A tween made between steps plays from the next step of its clock; one made during a step (in a
// callback) waits for the step after. Destroying the system drops all tweens without firing them.
class TweenSystem : public FrameSystem {
public:
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The system in the world's frame loop, which the Tweens:: functions use, or null.
    static TweenSystem* Of(const World& world);

    template <class T>
    T& Add(std::shared_ptr<T> tween) {
        T& added = *tween;
        _pending.push_back(std::move(tween));
        return added;
    }

    void FixedStep(float dt) override { Advance(TweenUpdate::FixedStep, dt); }
    void LateFrame(float dt) override { Advance(TweenUpdate::Frame, dt); }
    void Advance(TweenUpdate update, float dt);

    // Stops every tween and sequence that animates the transform, oldest first.
    void KillAll(const Transform& transform, bool complete);
    // Tweens not yet ended, including those waiting for their first step; sequence parts not counted.
    size_t RunningCount() const;

private:
    void AdmitPending(TweenUpdate update);

    std::vector<std::shared_ptr<Tween>> _tweens;  // taken by a step of their clock
    std::vector<std::shared_ptr<Tween>> _pending;  // made since; in creation order
};

}  // namespace engine
