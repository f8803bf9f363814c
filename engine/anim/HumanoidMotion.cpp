/*
 * Computes a figure's pose from a motion and a phase counted in cycles, using sines instead of
 * stored keyframes. EvaluateMotion first decides how the phase is treated, wrapping it for loops
 * and cutting it off for gestures, and then calls the function for that motion, which sets turns
 * and offsets on a default pose. Nothing is kept between calls, so the caller owns the clock and
 * uses MotionCycleSeconds to turn seconds into cycles.
 */
#include "engine/anim/HumanoidMotion.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
using Bone = HumanoidBone;

constexpr float Pi = 3.14159265f;
constexpr float Tau = 2.0f * Pi;

// Limbs hang along -Y, so a swing toward +Z (forward) is a negative turn about X.
void SwingForward(HumanoidPose& pose, Bone limb, float degrees) {
    // Only the X turn is set here and only Z in RaiseSideways, so one limb can take both in either
    // order.
    pose[limb].degrees.x = -degrees;
}

// Away from the body's middle; the left arm hangs at -X, the right at +X.
void RaiseSideways(HumanoidPose& pose, Bone arm, float degrees) {
    pose[arm].degrees.z = arm == Bone::LeftArm ? -degrees : degrees;
}

// Rises from 0 to 1 over the first `attack` of a gesture and falls back over its last `attack`.
float Envelope(float phase, float attack) {
    // The smaller of the two distances to the ends makes rise and fall mirror images. With attack
    // 0.25, phases 0.125 and 0.875 both give t = 0.5, and everything from 0.25 to 0.75 gives 1.
    const float t = std::clamp(std::min(phase, 1.0f - phase) / attack, 0.0f, 1.0f);
    // Smoothstep: the slope is 0 at both ends, so a limb starts and stops without a jerk.
    return t * t * (3.0f - 2.0f * t);
}

// Half a sine between `from` and `to` (shares of the gesture), 0 elsewhere.
float Arch(float phase, float from, float to) {
    // Clamping holds t at 0 or 1 outside the span, where the sine is zero. Arch(0.3, 0.2, 0.8) has
    // t = 1/6 and gives 0.5.
    const float t = std::clamp((phase - from) / (to - from), 0.0f, 1.0f);
    return std::sin(Pi * t);
}

HumanoidPose Idle(float phase) {
    HumanoidPose pose;
    const float breath = std::sin(Tau * phase);
    pose[Bone::Torso].position.y = 0.006f * breath;
    pose[Bone::Head].degrees.x = -2.0f * breath;
    RaiseSideways(pose, Bone::LeftArm, 4.0f + 2.0f * breath);
    RaiseSideways(pose, Bone::RightArm, 4.0f + 2.0f * breath);
    return pose;
}

HumanoidPose LookAround(float phase) {
    HumanoidPose pose;
    const float sway = std::sin(Tau * phase);
    pose[Bone::Head].degrees.y = 40.0f * sway;
    pose[Bone::Torso].degrees.z = 3.0f * sway;
    RaiseSideways(pose, Bone::LeftArm, 5.0f - 2.0f * sway);
    RaiseSideways(pose, Bone::RightArm, 5.0f + 2.0f * sway);
    return pose;
}

HumanoidPose Walk(float phase) {
    HumanoidPose pose;
    const float stride = std::sin(Tau * phase);
    // Each arm swings against the leg on its own side.
    SwingForward(pose, Bone::LeftLeg, 28.0f * stride);
    SwingForward(pose, Bone::RightLeg, -28.0f * stride);
    SwingForward(pose, Bone::LeftArm, -24.0f * stride);
    SwingForward(pose, Bone::RightArm, 24.0f * stride);
    RaiseSideways(pose, Bone::LeftArm, 6.0f);
    RaiseSideways(pose, Bone::RightArm, 6.0f);
    // Lowest while the legs are spread, so the feet stay on the ground.
    pose[Bone::Torso].position.y = -0.04f * stride * stride;
    // Replaces all three turns of the torso at once, so a single turn set earlier would be lost.
    pose[Bone::Torso].degrees = {4.0f, 5.0f * stride, 0.0f};
    pose[Bone::Head].degrees.y = -4.0f * stride;
    return pose;
}

HumanoidPose Jump(float phase) {
    HumanoidPose pose;
    // The crouches and the hop meet at 0.2 and 0.8, where all of them are 0, so the height does
    // not jump. It is -0.05 at phase 0.1 and 0.25 at phase 0.5.
    const float crouch = Arch(phase, 0.0f, 0.2f) + Arch(phase, 0.8f, 1.0f);
    const float hop = Arch(phase, 0.2f, 0.8f);
    pose[Bone::Torso].position.y = 0.25f * hop - 0.05f * crouch;
    SwingForward(pose, Bone::LeftLeg, 20.0f * hop);
    SwingForward(pose, Bone::RightLeg, 20.0f * hop);
    const float arms = 150.0f * Envelope(phase, 0.25f);
    RaiseSideways(pose, Bone::LeftArm, arms);
    RaiseSideways(pose, Bone::RightArm, arms);
    pose[Bone::Head].degrees.x = -10.0f * hop;
    return pose;
}

HumanoidPose Wave(float phase) {
    HumanoidPose pose;
    const float raised = Envelope(phase, 0.15f);
    // Four sweeps in one gesture, between 132 and 168 degrees once the arm is fully raised.
    RaiseSideways(pose, Bone::RightArm, raised * (150.0f + 18.0f * std::sin(Tau * 4.0f * phase)));
    RaiseSideways(pose, Bone::LeftArm, 4.0f * raised);
    pose[Bone::Head].degrees.z = 6.0f * raised;
    pose[Bone::Torso].degrees.z = -3.0f * raised;
    return pose;
}

HumanoidPose Cheer(float phase) {
    HumanoidPose pose;
    const float up = Envelope(phase, 0.12f);
    // The absolute value gives two bounces, one in each half. It is already 0 at both ends, so it
    // needs no envelope.
    pose[Bone::Torso].position.y = 0.12f * std::abs(std::sin(Tau * phase));
    const float pump = up * (125.0f + 35.0f * std::sin(2.0f * Tau * phase));
    RaiseSideways(pose, Bone::LeftArm, pump);
    RaiseSideways(pose, Bone::RightArm, pump);
    pose[Bone::Head].degrees.x = -12.0f * up;
    return pose;
}

HumanoidPose Eat(float phase) {
    HumanoidPose pose;
    // Runs from 0 up to 1 at mid-cycle and back, which takes the right arm from 60 to 145 degrees
    // forward.
    const float lift = 0.5f - 0.5f * std::cos(Tau * phase);
    // The right hand comes up in front of the mouth; the left holds the snack.
    SwingForward(pose, Bone::RightArm, 60.0f + 85.0f * lift);
    RaiseSideways(pose, Bone::RightArm, -12.0f * lift);
    SwingForward(pose, Bone::LeftArm, 45.0f);
    // A whole number of nods per cycle, so the loop closes without a jump.
    pose[Bone::Head].degrees.x = 4.0f * lift + 3.0f * std::sin(3.0f * Tau * phase);
    return pose;
}

bool IsGesture(HumanoidMotion motion) {
    return motion == HumanoidMotion::Jump || motion == HumanoidMotion::Wave ||
           motion == HumanoidMotion::Cheer;
}
}  // namespace

float MotionCycleSeconds(HumanoidMotion motion) {
    switch (motion) {
        case HumanoidMotion::Idle:
            return 3.0f;
        case HumanoidMotion::LookAround:
            return 4.0f;
        case HumanoidMotion::Walk:
            return 0.9f;
        case HumanoidMotion::Jump:
            return 0.9f;
        case HumanoidMotion::Wave:
            return 1.4f;
        case HumanoidMotion::Cheer:
            return 1.2f;
        case HumanoidMotion::Eat:
            return 1.6f;
    }
    // Reached only by a value outside the enumerators. It must not be 0, because the animator
    // divides by the result.
    return 1.0f;
}

HumanoidPose EvaluateMotion(HumanoidMotion motion, float phase) {
    if (IsGesture(motion)) {
        // Before its start and after its end a gesture gives the default pose, which its own
        // curves also reach at both ends.
        if (phase <= 0.0f || phase >= 1.0f) return {};
    } else {
        // floor also brings negative phases into range: 1.3 becomes 0.3 and -0.25 becomes 0.75.
        phase -= std::floor(phase);
    }
    switch (motion) {
        case HumanoidMotion::Idle:
            return Idle(phase);
        case HumanoidMotion::LookAround:
            return LookAround(phase);
        case HumanoidMotion::Walk:
            return Walk(phase);
        case HumanoidMotion::Jump:
            return Jump(phase);
        case HumanoidMotion::Wave:
            return Wave(phase);
        case HumanoidMotion::Cheer:
            return Cheer(phase);
        case HumanoidMotion::Eat:
            return Eat(phase);
    }
    return {};
}

}  // namespace engine
