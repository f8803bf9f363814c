#include "game/GameComponents.h"

#include "engine/anim/StateMachineBehaviourRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineComponents.h"
#include "field/EarnerRoute.h"
#include "field/EffectManager.h"
#include "field/ProfitEffectContainer.h"
#include "game/Parameters.h"
#include "guests/CycleOffsetRandomizer.h"
#include "guests/ExitGuestsController.h"
#include "guests/Guest.h"
#include "guests/GuestModel.h"
#include "guests/GuestQueue.h"
#include "guests/GuestTrafficDemo.h"

void RegisterGameComponents() {
    engine::RegisterEngineComponents();
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<Parameters>("Parameters");
    registry.Register<EarnerRoute>("EarnerRoute");
    registry.Register<EffectManager>("EffectManager");
    registry.Register<ProfitEffectContainer>("ProfitEffectContainer");
    registry.Register<Guest>("Guest");
    registry.Register<GuestModel>("GuestModel");
    registry.Register<GuestQueue>("GuestQueue");
    registry.Register<ExitGuestsController>("ExitGuestsController");
    registry.Register<GuestTrafficDemo>("GuestTrafficDemo");
    engine::StateMachineBehaviourRegistry::Instance().Register<CycleOffsetRandomizer>(
        "CycleOffsetRandomizer");
}
