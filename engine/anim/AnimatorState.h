#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/HumanoidMotion.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace engine {

// One state of an animator: which motion the body plays, how fast, and the behaviours told when
// the state is entered and left.
struct AnimatorState {
    std::string name;
    HumanoidMotion motion = HumanoidMotion::Idle;
    float speed = 1.0f;  // factor on the motion's own cycle length
    // A float parameter added to the cycle phase (in cycles); empty for none.
    std::string cycleOffsetParameter;
    int cycleOffsetIndex = -1;  // into the animator's parameters, found when the template is read
    // Some transition out of it (or out of any state) waits for an exit time, so time alone can fire
    // one; found when the template is read.
    bool leftOnTime = false;
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
};

}  // namespace engine
