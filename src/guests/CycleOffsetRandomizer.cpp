#include "guests/CycleOffsetRandomizer.h"

#include "engine/core/Random.h"

void CycleOffsetRandomizer::OnStateEnter(engine::Animator& animator) {
    animator.SetFloat(RandomCycleOffsetHash, engine::Random::Value());
}
