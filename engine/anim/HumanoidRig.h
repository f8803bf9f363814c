#pragma once

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/HumanoidPose.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

// The bones of one figure, found by name below a root, with their rest placement. Missing bones
// are skipped: a figure without a head simply has none to turn.
class HumanoidRig {
public:
    // Looks the bones up among the root's descendants (not the root itself) and takes their
    // current local placement as the rest pose.
    void Bind(const Transform& root);
    void Apply(const HumanoidPose& pose) const;
    bool HasBone(HumanoidBone bone) const {
        return static_cast<bool>(_bones[static_cast<int>(bone)].transform);
    }

private:
    struct Bound {
        Ref<Transform> transform;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    std::array<Bound, HumanoidBoneCount> _bones{};
};

}  // namespace engine
