#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorCondition.h"

namespace engine {

// A way from one state (or from any state, with `from` = AnyState) to another. It fires in the
// first frame in which all its conditions hold and, with an exit time, the state has run at least
// exitTime cycles. A transition with neither conditions nor exit time never fires.
struct AnimatorTransition {
    static constexpr const char* AnyState = "Any State";

    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // in cycles of the state being left
    float duration = 0.15f;  // seconds over which the old pose blends into the new one
};

}  // namespace engine
