#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"

namespace engine {
namespace {
std::vector<AnimationSystem*>& Systems() {
    static std::vector<AnimationSystem*> systems;
    return systems;
}
}  // namespace

AnimationSystem::AnimationSystem() {
    Systems().push_back(this);
}

AnimationSystem::~AnimationSystem() {
    std::erase(Systems(), this);
}

AnimationSystem* AnimationSystem::Current() {
    return Systems().empty() ? nullptr : Systems().back();
}

void AnimationSystem::Render(float) {
    for (Animator* animator : Animator::Enabled()) animator->WritePose();
}

}  // namespace engine
