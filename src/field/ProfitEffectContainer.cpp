#include "field/ProfitEffectContainer.h"

#include "framework/OrvoResourceCommon.h"

void ProfitEffectContainer::EmitAt(glm::vec3 /*position*/, const std::string& /*text*/) {
    auto prefab = OrvoResourceCommon::Load<engine::SceneObject>("Prefabs/Effects/Profit Effect", AssetLoadType::Builtin);
    engine::SceneObject* instance = prefab.Instantiate(&GetTransform());
    instance->GetScene().Destroy(*instance, TextLifetimeSeconds);
}
