/*
 * Binding stores, for each bone name, the first matching descendant and its local placement.
 * Applying a pose writes rest plus offset rather than adding to the current placement, so poses
 * don't accumulate.
 */
#include "engine/anim/HumanoidRig.h"

#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
// Depth first: a match deep under the first child wins over a direct second child.
Transform* FindDescendant(const Transform& parent, std::string_view name) {
    for (Transform* child : parent.Children()) {
        if (child->Object().Name() == name) return child;
        if (Transform* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}
}  // namespace

void HumanoidRig::Bind(const Transform& root) {
    for (int i = 0; i < HumanoidBoneCount; ++i) {
        Transform* bone = FindDescendant(root, HumanoidBoneNames[i]);
        // Cleared first, so rebinding drops a bone the new root lacks.
        _bones[i] = {};
        if (!bone) continue;
        _bones[i] = {Ref<Transform>(bone), bone->LocalPosition(), bone->LocalRotation()};
    }
}

void HumanoidRig::Apply(const HumanoidPose& pose) const {
    for (int i = 0; i < HumanoidBoneCount; ++i) {
        Transform* bone = _bones[i].transform.Get();
        if (!bone) continue;
        const BoneOffset& offset = pose.bones[i];
        // Multiplying on the right turns the bone about its own rested axes.
        bone->SetLocalPositionAndRotation(_bones[i].restPosition + offset.position,
                                          _bones[i].restRotation * glm::quat(glm::radians(offset.degrees)));
    }
}

}  // namespace engine
