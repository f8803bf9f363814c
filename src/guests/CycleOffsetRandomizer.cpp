/*
 * Draws from the world's random source at each state entry and stores the value in the animator.
 */
#include "guests/CycleOffsetRandomizer.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"

void CycleOffsetRandomizer::OnStateEnter(engine::Animator& animator) {
    animator.SetFloat(RandomCycleOffsetHash, animator.GetWorld().GetRandom().Value());
}
