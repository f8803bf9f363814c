/*
 * Samples EvaluateMotion at chosen phases and reduces each pair of poses to one number with
 * Difference, which the tests compare with limits. Loops must meet at the end of the cycle and yet
 * move, gestures must leave and regain a default-built pose, and Blend must run between its two
 * inputs.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/HumanoidMotion.h"

using engine::EvaluateMotion;
using engine::HumanoidMotion;
using engine::HumanoidPose;

namespace {
// Largest difference of any bone's angles (degrees) or offset (scaled to degrees per 0.01 units).
float Difference(const HumanoidPose& a, const HumanoidPose& b) {
    float largest = 0.0f;
    for (int i = 0; i < engine::HumanoidBoneCount; ++i) {
        // Angles are subtracted as plain numbers, so 359 and 1 degrees on one axis count as 358
        // apart, not 2.
        largest = std::max(largest, glm::length(a.bones[i].degrees - b.bones[i].degrees));
        largest = std::max(largest, 100.0f * glm::length(a.bones[i].position - b.bones[i].position));
    }
    return largest;
}

constexpr HumanoidMotion Loops[] = {HumanoidMotion::Idle, HumanoidMotion::LookAround, HumanoidMotion::Walk,
                                    HumanoidMotion::Eat};
constexpr HumanoidMotion Gestures[] = {HumanoidMotion::Jump, HumanoidMotion::Wave, HumanoidMotion::Cheer};
}  // namespace

TEST(HumanoidMotion, LoopingMotionsJoinSmoothlyAtTheEndOfTheirCycle) {
    for (HumanoidMotion motion : Loops) {
        // Phase 0.999 lies a thousandth of a cycle before the wrap to 0, so a jump at the seam
        // shows up as a large difference.
        EXPECT_LT(Difference(EvaluateMotion(motion, 0.999f), EvaluateMotion(motion, 0.0f)), 1.0f)
            << static_cast<int>(motion);
        // Whole cycles drop out: 2.25 must give the pose of 0.25, within float rounding.
        EXPECT_LT(Difference(EvaluateMotion(motion, 2.25f), EvaluateMotion(motion, 0.25f)), 1e-3f);
        EXPECT_GT(Difference(EvaluateMotion(motion, 0.25f), EvaluateMotion(motion, 0.75f)), 2.0f)
            << "the motion moves";
    }
}

TEST(HumanoidMotion, GesturesStartAndEndInTheRestPoseAndDifferFromEachOther) {
    const HumanoidPose rest;
    for (HumanoidMotion motion : Gestures) {
        EXPECT_LT(Difference(EvaluateMotion(motion, 0.001f), rest), 2.0f) << static_cast<int>(motion);
        EXPECT_LT(Difference(EvaluateMotion(motion, 0.999f), rest), 2.0f) << static_cast<int>(motion);
        // Compared exactly: at 1.5 the result must be the rest pose itself, not one close to it.
        EXPECT_EQ(Difference(EvaluateMotion(motion, 1.5f), rest), 0.0f) << "held at rest once over";
        EXPECT_GT(Difference(EvaluateMotion(motion, 0.5f), rest), 60.0f) << "a big, readable move";
    }
    EXPECT_GT(
        Difference(EvaluateMotion(HumanoidMotion::Jump, 0.5f), EvaluateMotion(HumanoidMotion::Wave, 0.5f)),
        30.0f);
    EXPECT_GT(
        Difference(EvaluateMotion(HumanoidMotion::Wave, 0.5f), EvaluateMotion(HumanoidMotion::Cheer, 0.5f)),
        30.0f);
}

TEST(HumanoidMotion, BlendGoesFromTheFirstPoseToTheSecond) {
    const HumanoidPose a = EvaluateMotion(HumanoidMotion::Walk, 0.25f);
    const HumanoidPose b = EvaluateMotion(HumanoidMotion::Cheer, 0.5f);
    EXPECT_EQ(Difference(HumanoidPose::Blend(a, b, 0.0f), a), 0.0f);
    EXPECT_LT(Difference(HumanoidPose::Blend(a, b, 1.0f), b), 1e-4f);
    const HumanoidPose half = HumanoidPose::Blend(a, b, 0.5f);
    // Halfway, the largest bone difference must be the same towards either input.
    EXPECT_NEAR(Difference(half, a), Difference(half, b), 1e-3f);
}
