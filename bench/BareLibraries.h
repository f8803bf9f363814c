#pragma once

#include <algorithm>

#include "BareCrowd.h"
#include "BarePhysics.h"
#include "engine/app/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"

// Bullet and DetourCrowd alone carrying a running game's load: its bodies, hinges and agents copied
// into a bare PhysicsWorld and a bare NavCrowd, stepped frame by frame as the frame loop steps them
// (fixed physics steps from the same accumulator, one crowd update per frame).
class BareLibraries {
public:
    BareLibraries(engine::Application& app, const FerrisWheelContainer& turning)
        : physics(app.GetScene(), app.FindSystem<engine::PhysicsSystem>()->World(), turning),
          crowd(app.GetScene(), *app.FindSystem<engine::NavSystem>()) {}

    void Frame(float dt) {
        _accumulator = std::min(_accumulator + dt, engine::FrameLoop::MaxCatchUpSeconds);
        while (_accumulator >= engine::Time::FixedDeltaTime - 1e-6f) {
            _accumulator -= engine::Time::FixedDeltaTime;
            physics.Step();
        }
        crowd.Frame(dt);
    }

    BarePhysics physics;
    BareCrowd crowd;

private:
    float _accumulator = 0.0f;
};
