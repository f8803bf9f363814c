#include "game/GameComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineComponents.h"
#include "field/DemoFloatingTextButton.h"
#include "field/DisableRenderersOnStart.h"
#include "field/EarnerRoute.h"
#include "field/EffectManager.h"
#include "field/ProfitEffect.h"
#include "field/ProfitEffectContainer.h"
#include "field/StackedItems.h"
#include "framework/ClearPopup.h"
#include "framework/GameOverPopup.h"
#include "framework/OrvoCreativeManager.h"
#include "framework/OrvoGameManager.h"
#include "framework/OrvoPopupManager.h"
#include "framework/SafeAreaBounds.h"
#include "game/Parameters.h"

void RegisterGameComponents() {
    engine::RegisterEngineComponents();
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<Parameters>("Parameters");
    registry.Register<EarnerRoute>("EarnerRoute");
    registry.Register<EffectManager>("EffectManager");
    registry.Register<OrvoGameManager>("OrvoGameManager");
    registry.Register<ProfitEffectContainer>("ProfitEffectContainer");
    registry.Register<ProfitEffect>("ProfitEffect");
    registry.Register<StackedItems>("StackedItems");
    registry.Register<DisableRenderersOnStart>("DisableRenderersOnStart");
    registry.Register<OrvoPopupManager>("OrvoPopupManager");
    registry.Register<ClearPopup>("ClearPopup");
    registry.Register<GameOverPopup>("GameOverPopup");
    registry.Register<SafeAreaBounds>("SafeAreaBounds");
    registry.Register<OrvoCreativeManager>("OrvoCreativeManager");
    registry.Register<DemoFloatingTextButton>("DemoFloatingTextButton");
}
