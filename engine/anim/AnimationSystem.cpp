/*
 * The render pass asks every enabled animator of the world to write its pose; one whose pose is
 * already on its bones returns at once.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {
namespace {}  // namespace

AnimationSystem::~AnimationSystem() = default;

AnimationSystem* AnimationSystem::Of(const World& world) {
    return world.FindSystem<AnimationSystem>();
}

void AnimationSystem::Render(float) {
    for (Animator* animator : Animator::Enabled(_world)) animator->WritePose();
}

}  // namespace engine
