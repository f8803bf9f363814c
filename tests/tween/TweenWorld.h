#pragma once

#include "engine/tween/TweenSystem.h"
#include "support/TestWorld.h"

// The test world with a fresh tween system in its frame loop.
class TweenWorld : public TestWorld {
protected:
    TweenWorld() { loop->AddSystem(tweens); }

    engine::TweenSystem tweens;
};
