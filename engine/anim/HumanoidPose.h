#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <string_view>

namespace engine {

// The parts of a low-poly figure that the procedural motions move, found by these object names
// below the animator's object. Limbs pivot at the shoulder or hip and hang down along -Y; the
// figure faces +Z.
enum class HumanoidBone { Torso, Head, LeftArm, RightArm, LeftLeg, RightLeg };

inline constexpr int HumanoidBoneCount = 6;
inline constexpr std::array<std::string_view, HumanoidBoneCount> HumanoidBoneNames = {
    "Torso", "Head", "Left Arm", "Right Arm", "Left Leg", "Right Leg"};

// A bone's displacement from its rest placement: Euler angles in degrees (applied after the rest
// rotation, in the bone's local frame) and an offset in its parent's local units.
struct BoneOffset {
    glm::vec3 degrees{0.0f};
    glm::vec3 position{0.0f};
};

struct HumanoidPose {
    std::array<BoneOffset, HumanoidBoneCount> bones{};

    BoneOffset& operator[](HumanoidBone bone) { return bones[static_cast<int>(bone)]; }
    const BoneOffset& operator[](HumanoidBone bone) const { return bones[static_cast<int>(bone)]; }

    // t = 0 gives a, t = 1 gives b.
    static HumanoidPose Blend(const HumanoidPose& a, const HumanoidPose& b, float t) {
        HumanoidPose blended;
        for (int i = 0; i < HumanoidBoneCount; ++i) {
            blended.bones[i].degrees = a.bones[i].degrees + (b.bones[i].degrees - a.bones[i].degrees) * t;
            blended.bones[i].position = a.bones[i].position + (b.bones[i].position - a.bones[i].position) * t;
        }
        return blended;
    }
};

}  // namespace engine
