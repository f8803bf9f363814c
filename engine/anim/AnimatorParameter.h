#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

inline constexpr std::array<std::string_view, 4> AnimatorParameterTypeNames = {"Bool", "Int", "Float",
                                                                               "Trigger"};

// One named input of an animator's state machine. A trigger is a bool that a transition resets
// when it fires on it.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    // Start value as the template gives it: 0 or 1 for bools and triggers, whole for ints.
    float defaultValue = 0.0f;

    int hash = 0;  // Animator::StringToHash(name), set when the animator wakes
    bool flag = false;
    int integer = 0;
    float number = 0.0f;
};

}  // namespace engine
