/*
 * Pairs component types with the names by which scene files refer to them, in one flat run of
 * calls. The engine's types go in first, then the game's go into the shared component registry,
 * apart from one animation behaviour that goes into a registry of its own. Nothing is kept here:
 * the result lives in the two registries, both reached through Instance(). A new component needs
 * its header among the includes and a line in the function, and the function has to run before a
 * scene that uses these names is loaded.
 */
#include "game/GameComponents.h"

#include "engine/anim/StateMachineBehaviourRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineComponents.h"
#include "field/DemoFloatingTextButton.h"
#include "field/DisableRenderersOnStart.h"
#include "field/EarnerRoute.h"
#include "field/EffectManager.h"
#include "field/Field.h"
#include "field/FieldCameraRig.h"
#include "field/ProfitEffect.h"
#include "field/ProfitEffectContainer.h"
#include "field/ProfitPoint.h"
#include "field/StackedItems.h"
#include "framework/ClearPopup.h"
#include "framework/GameOverPopup.h"
#include "framework/OrvoCreativeManager.h"
#include "framework/OrvoGameManager.h"
#include "framework/OrvoPopupManager.h"
#include "framework/SafeAreaBounds.h"
#include "framework/SafeAreaPadding.h"
#include "framework/TurnPhoneCard.h"
#include "game/BoostCue.h"
#include "game/CoinPop.h"
#include "game/ControlButtonsView.h"
#include "game/Game.h"
#include "game/GameSounds.h"
#include "game/MergeHint.h"
#include "game/MoneyCountView.h"
#include "game/MuteToggle.h"
#include "game/Parameters.h"
#include "game/ParkCompleteView.h"
#include "game/ProfitSpeedView.h"
#include "game/TapHint.h"
#include "game/WelcomeBackView.h"
#include "guests/CycleOffsetRandomizer.h"
#include "guests/ExitGuestsController.h"
#include "guests/Guest.h"
#include "guests/GuestModel.h"
#include "guests/GuestQueue.h"
#include "guests/GuestTrafficDemo.h"
#include "guests/WanderingGuests.h"
#include "wheel/FerrisWheelContainer.h"
#include "wheel/Gondola.h"
#include "wheel/GondolaArm.h"
#include "wheel/GondolaColorSetter.h"
#include "wheel/Wheel.h"
#include "wheel/WheelPreviewDriver.h"
#include "wheel/WheelStand.h"

// The names are plain strings with no tie to the C++ types: renaming a class leaves its string as
// it was, and the compiler notices neither a typo nor a name given to the wrong type. Scene files
// hold these strings, so changing one means changing the scenes that use it.
void RegisterGameComponents() {
    engine::RegisterEngineComponents();
    // Bound by reference, so that the calls below fill the one shared registry and not a copy of
    // it.
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<Parameters>("Parameters");
    // Game.h only forward-declares Field, Gondola and the views, so their own headers are included
    // above for the full types.
    registry.Register<Game>("Game");
    registry.Register<FieldCameraRig>("FieldCameraRig");
    registry.Register<MoneyCountView>("MoneyCountView");
    registry.Register<ProfitSpeedView>("ProfitSpeedView");
    registry.Register<ControlButtonsView>("ControlButtonsView");
    registry.Register<CoinPop>("CoinPop");
    registry.Register<MergeHint>("MergeHint");
    registry.Register<ParkCompleteView>("ParkCompleteView");
    registry.Register<WelcomeBackView>("WelcomeBackView");
    registry.Register<EarnerRoute>("EarnerRoute");
    registry.Register<EffectManager>("EffectManager");
    registry.Register<Field>("Field");
    registry.Register<ProfitPoint>("ProfitPoint");
    registry.Register<OrvoGameManager>("OrvoGameManager");
    registry.Register<ProfitEffectContainer>("ProfitEffectContainer");
    registry.Register<Wheel>("Wheel");
    registry.Register<WheelStand>("WheelStand");
    registry.Register<GondolaColorSetter>("GondolaColorSetter");
    registry.Register<Gondola>("Gondola");
    registry.Register<GondolaArm>("GondolaArm");
    registry.Register<FerrisWheelContainer>("FerrisWheelContainer");
    registry.Register<WheelPreviewDriver>("WheelPreviewDriver");
    registry.Register<Guest>("Guest");
    registry.Register<GuestModel>("GuestModel");
    registry.Register<GuestQueue>("GuestQueue");
    registry.Register<ExitGuestsController>("ExitGuestsController");
    registry.Register<GuestTrafficDemo>("GuestTrafficDemo");
    registry.Register<WanderingGuests>("WanderingGuests");
    // A scene that uses GameSounds has to give it a Game: its Reflect marks the _game reference as
    // required.
    registry.Register<GameSounds>("GameSounds");
    registry.Register<MuteToggle>("MuteToggle");
    registry.Register<BoostCue>("BoostCue");
    registry.Register<TapHint>("TapHint");
    // Registered as a state machine behaviour, not as a component, so it is looked up in the
    // animation registry and the local `registry` does not know it.
    engine::StateMachineBehaviourRegistry::Instance().Register<CycleOffsetRandomizer>(
        "CycleOffsetRandomizer");
    registry.Register<ProfitEffect>("ProfitEffect");
    registry.Register<StackedItems>("StackedItems");
    registry.Register<DisableRenderersOnStart>("DisableRenderersOnStart");
    registry.Register<OrvoPopupManager>("OrvoPopupManager");
    registry.Register<ClearPopup>("ClearPopup");
    registry.Register<GameOverPopup>("GameOverPopup");
    registry.Register<SafeAreaBounds>("SafeAreaBounds");
    registry.Register<SafeAreaPadding>("SafeAreaPadding");
    registry.Register<TurnPhoneCard>("TurnPhoneCard");
    registry.Register<OrvoCreativeManager>("OrvoCreativeManager");
    registry.Register<DemoFloatingTextButton>("DemoFloatingTextButton");
}
