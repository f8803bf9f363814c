#include "field/ProfitEffectContainer.h"

#include "field/ProfitEffect.h"
#include "framework/OrvoResourceCommon.h"

void ProfitEffectContainer::EmitAt(glm::vec3 position, const std::string& text) {
    auto prefab =
        OrvoResourceCommon::Load<ProfitEffect>("Prefabs/Effects/Profit Effect", AssetLoadType::Builtin);
    ProfitEffect* effect = prefab.Instantiate(&GetTransform());
    effect->EmitAt(position, text);
    effect->Object().GetScene().Destroy(effect->Object(), TextLifetimeSeconds);
}
