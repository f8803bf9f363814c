#pragma once

#include <array>
#include <string_view>

#include "engine/anim/HumanoidPose.h"

namespace engine {

// The procedural motions of a low-poly figure. Idle, LookAround, Walk and Eat loop; Jump, Wave and
// Cheer are one-shot gestures that start and end in the rest pose, so a state playing one leaves
// it by exit time 1.
enum class HumanoidMotion { Idle, LookAround, Walk, Jump, Wave, Cheer, Eat };

inline constexpr std::array<std::string_view, 7> HumanoidMotionNames = {"Idle", "Look Around", "Walk", "Jump",
                                                                        "Wave", "Cheer",       "Eat"};

// Seconds of one cycle at speed 1.
float MotionCycleSeconds(HumanoidMotion motion);

// The pose at `phase`, in cycles; only its fractional part matters for looping motions, and
// one-shot motions hold the rest pose outside [0, 1].
HumanoidPose EvaluateMotion(HumanoidMotion motion, float phase);

}  // namespace engine
