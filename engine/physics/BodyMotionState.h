#pragma once

#include <LinearMath/btMotionState.h>

namespace engine {

// Carries a body's centre-of-mass transform between the game and Bullet. For a kinematic body Bullet
// reads it at the start of each step as the pose to reach by that step's end, and derives the body's
// velocity from the move. For a dynamic body Bullet writes the stepped pose back into it.
class BodyMotionState : public btMotionState {
public:
    explicit BodyMotionState(const btTransform& transform) : _transform(transform) {}

    void getWorldTransform(btTransform& transform) const override { transform = _transform; }
    void setWorldTransform(const btTransform& transform) override { _transform = transform; }

private:
    btTransform _transform;
};

}  // namespace engine
