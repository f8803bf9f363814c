#pragma once

#include "engine/tween/TweenSystem.h"
#include "support/TestWorld.h"

// The test world with a fresh tween system in its frame loop.
class TweenWorld : public TestWorld {
protected:
    engine::TweenSystem& tweens = world->AddSystem(std::make_unique<engine::TweenSystem>());
};
