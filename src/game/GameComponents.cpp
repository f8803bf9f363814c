#include "game/GameComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineComponents.h"
#include "field/EarnerRoute.h"
#include "field/EffectManager.h"
#include "field/ProfitEffectContainer.h"
#include "framework/OrvoGameManager.h"
#include "game/ControlButtonsView.h"
#include "game/MoneyCountView.h"
#include "game/Parameters.h"
#include "game/ProfitSpeedView.h"

void RegisterGameComponents() {
    engine::RegisterEngineComponents();
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<Parameters>("Parameters");
    registry.Register<MoneyCountView>("MoneyCountView");
    registry.Register<ProfitSpeedView>("ProfitSpeedView");
    registry.Register<ControlButtonsView>("ControlButtonsView");
    registry.Register<EarnerRoute>("EarnerRoute");
    registry.Register<EffectManager>("EffectManager");
    registry.Register<OrvoGameManager>("OrvoGameManager");
    registry.Register<ProfitEffectContainer>("ProfitEffectContainer");
}
