#pragma once

#include "framework/OrvoSingletonBehaviour.h"

// Sets the application up once per launch: connects the install-attribution service (and again on
// every return from the background), then one frame later caps the frame rate at 60 and switches
// the engine's logger off. Also keeps the current stage number in the persistent store.
class OrvoGameManager : public OrvoSingletonBehaviour<OrvoGameManager> {
public:
    static constexpr int TargetFrameRate = 60;

    // The stored stage number, 1 when nothing (or nothing in range) is stored; writing stores it at once.
    int CurrentStageNum() const { return StoredStageNum(); }
    static int StoredStageNum();
    void SetCurrentStageNum(int stage);

    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    static void ConnectAttribution();
};
