#include "field/EffectManager.h"

#include "field/ProfitEffectContainer.h"
#include "framework/OrvoResourceCommon.h"
#include "util/NumberUtil.h"

engine::ParticleSystem* EffectManager::Play(const char* path, engine::Transform* parent) {
    return OrvoResourceCommon::Load<engine::ParticleSystem>(path, AssetLoadType::Builtin).Instantiate(parent);
}

engine::ParticleSystem* EffectManager::PlayAddWorkerEffect(engine::Transform* parent) {
    return Play("Prefabs/Effects/Add Gondola Effect", parent);
}

engine::ParticleSystem* EffectManager::PlayMergeEffect(engine::Transform* parent) {
    return Play("Prefabs/Effects/Merge Effect", parent);
}

engine::ParticleSystem* EffectManager::PlayAddRouteEffect(engine::Transform* parent) {
    return Play("Prefabs/Effects/Add Route Effect", parent);
}

void EffectManager::PlayProfitEffectAt(glm::vec3 position, int64_t profit) {
    if (ProfitEffectContainer* texts = ProfitEffectContainer::I())
        texts->EmitAt(position, "+$" + NumberUtil::Shorten(static_cast<double>(profit)));
}
