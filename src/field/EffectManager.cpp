/*
 * Starts one-shot effects by loading a template from a fixed path and instantiating it, and passes
 * money texts on to another component. The three particle calls differ just in the path they give
 * Play, which does the loading and placing. Reflect names the same paths as requirements, so the
 * two uses share one set of constants.
 */
#include "field/EffectManager.h"

#include "field/ProfitEffectContainer.h"
#include "framework/OrvoResourceCommon.h"
#include "util/NumberUtil.h"

namespace {
constexpr const char* AddGondolaEffectPath = "Prefabs/Effects/Add Gondola Effect";
constexpr const char* MergeEffectPath = "Prefabs/Effects/Merge Effect";
constexpr const char* AddRouteEffectPath = "Prefabs/Effects/Add Route Effect";
}  // namespace

engine::ParticleSystem* EffectManager::Play(const char* path, engine::Transform* parent) {
    auto prefab =
        OrvoResourceCommon::Load<engine::ParticleSystem>(Object().GetScene(), path, AssetLoadType::Builtin);
    return parent ? prefab.Instantiate(parent) : prefab.Instantiate(Object().GetScene());
}

engine::ParticleSystem* EffectManager::PlayAddWorkerEffect(engine::Transform* parent) {
    return Play(AddGondolaEffectPath, parent);
}

engine::ParticleSystem* EffectManager::PlayMergeEffect(engine::Transform* parent) {
    return Play(MergeEffectPath, parent);
}

engine::ParticleSystem* EffectManager::PlayAddRouteEffect(engine::Transform* parent) {
    return Play(AddRouteEffectPath, parent);
}

void EffectManager::Reflect(engine::FieldVisitor& visitor) {
    OrvoSingletonBehaviour::Reflect(visitor);
    // A template path added above must join this list too, or it is loaded by Play without being
    // declared here.
    for (const char* path : {AddGondolaEffectPath, MergeEffectPath, AddRouteEffectPath})
        OrvoResourceCommon::RequireIn<engine::ParticleSystem>(visitor, "effect templates", *this, path);
}

void EffectManager::PlayProfitEffectAt(glm::vec3 position, int64_t profit) {
    // With no container in reach the call does nothing.
    if (ProfitEffectContainer* texts = ProfitEffectContainer::I(*this))
        texts->EmitAt(position, "+$" + NumberUtil::Shorten(static_cast<double>(profit)));
}
