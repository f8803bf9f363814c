#include "game/GameComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineComponents.h"
#include "field/EarnerRoute.h"
#include "field/EffectManager.h"
#include "field/ProfitEffectContainer.h"
#include "framework/OrvoGameManager.h"
#include "game/Parameters.h"

void RegisterGameComponents() {
    engine::RegisterEngineComponents();
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<Parameters>("Parameters");
    registry.Register<EarnerRoute>("EarnerRoute");
    registry.Register<EffectManager>("EffectManager");
    registry.Register<OrvoGameManager>("OrvoGameManager");
    registry.Register<ProfitEffectContainer>("ProfitEffectContainer");
}
