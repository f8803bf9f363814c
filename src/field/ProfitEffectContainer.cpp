/*
 * Makes a floating text from a template under this object for each request, and can end the ones
 * still showing early. Reflect checks the template at load, before the first request needs it.
 */
#include "field/ProfitEffectContainer.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "field/ProfitEffect.h"
#include "framework/OrvoResourceCommon.h"

void ProfitEffectContainer::EmitAt(glm::vec3 position, const std::string& text) {
    auto prefab = OrvoResourceCommon::Load<ProfitEffect>(TextTemplatePath, AssetLoadType::Builtin);
    ProfitEffect* effect = prefab.Instantiate(&GetTransform());
    // Without a copy there is nothing to start or to schedule for removal.
    if (!effect) return;
    effect->EmitAt(position, text);
    effect->Object().GetScene().Destroy(effect->Object(), TextLifetimeSeconds);
}

void ProfitEffectContainer::FinishShownTexts() {
    for (ProfitEffect* text : Object().GetComponentsInChildren<ProfitEffect>()) text->Finish();
}

void ProfitEffectContainer::Reflect(engine::FieldVisitor& visitor) {
    OrvoSingletonBehaviour::Reflect(visitor);
    OrvoResourceCommon::RequireIn<ProfitEffect>(visitor, "text template", *this, TextTemplatePath);
}
