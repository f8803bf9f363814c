#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {

// If / IfNot test a bool or a trigger; the others compare an int or a float with the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

inline constexpr std::array<std::string_view, 6> AnimatorConditionModeNames = {"If",   "IfNot",  "Greater",
                                                                               "Less", "Equals", "NotEqual"};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

}  // namespace engine
