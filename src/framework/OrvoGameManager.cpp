/*
 * Start connects the attribution client and launches a task that finishes the setup one frame
 * later; coming back from a pause connects again. The stage number is read and written through the
 * player prefs under a single key.
 */
#include "framework/OrvoGameManager.h"

#include "engine/app/PlayerPrefs.h"
#include "engine/core/AppServices.h"
#include "engine/core/World.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Waits.h"
#include "framework/AttributionClient.h"
#include "framework/GlobalWord.h"

namespace {
engine::Task ApplySettingsNextFrame(engine::World& world) {
    co_await engine::NextFrame(world);
    world.GetAppServices().SetTargetFrameRate(OrvoGameManager::TargetFrameRate);
    world.GetAppServices().GetLog().SetEnabled(false);
}
}  // namespace

int OrvoGameManager::StoredStageNum(engine::World& world) {
    return engine::PlayerPrefs::Of(world)->GetInt(GlobalPlayerPrefKey::CurrentStageNum, 1,
                                                  GlobalPlayerPrefKey::FirstStageNum,
                                                  GlobalPlayerPrefKey::LastStageNum);
}

// Keep the stage within 1 to 100: another number is passed on as given, but StoredStageNum reads
// it back as 1.
void OrvoGameManager::SetCurrentStageNum(int stage) {
    engine::PlayerPrefs::Of(GetWorld())->SetInt(GlobalPlayerPrefKey::CurrentStageNum, stage);
}

void OrvoGameManager::ConnectAttribution() {
    AttributionClient::GetSharedClient(GlobalWord::ATTRIBUTION_API_KEY()).Connect();
}

void OrvoGameManager::Start() {
    OrvoSingletonBehaviour::Start();
    ConnectAttribution();
    // Not awaited, so Start returns without waiting for the next frame.
    ApplySettingsNextFrame(GetWorld());
}

void OrvoGameManager::OnApplicationPause(bool paused) {
    if (!paused) ConnectAttribution();
}
