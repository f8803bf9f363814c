#pragma once

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"

// Gives every entry into its state a fresh random cycle offset, so looping motions of figures that
// entered together drift apart. Serves any animator that declares the float parameter.
class CycleOffsetRandomizer : public engine::StateMachineBehaviour {
public:
    static constexpr int RandomCycleOffsetHash = engine::Animator::StringToHash("Random Cycle Offset");

    void OnStateEnter(engine::Animator& animator) override;
};
