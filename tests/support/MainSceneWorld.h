#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/rx/Subscription.h"
#include "support/FakeAudioOutput.h"
#include "support/GameWorld.h"
#include "support/TestPlayerStore.h"
#include "support/TestTempDir.h"

// The shipped scene, played in the test's own world with a sound system on an output that plays
// nowhere and a player store of the test's own. Sounds handed to the mixer are listed in `played`.
class MainSceneWorld : public GameWorld {
protected:
    MainSceneWorld() {
        prefsDir = TestTempDir() + "/prefs-" + testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(prefsDir);
        setenv("FERRIS_PARK_DATA", prefsDir.c_str(), 1);
        auto fake = std::make_unique<FakeAudioOutput>();
        output = fake.get();
        // Last in the loop, where the program's sound system goes.
        audio = &world->AddSystem(std::make_unique<engine::AudioSystem>(std::move(fake)));
        playedSubscription = audio->OnPlayAsObservable().Subscribe(
            [this](const engine::PlayedSound& sound) { played.push_back(sound); });
    }
    ~MainSceneWorld() override {
        world.reset();
        UseTestPlayerStore();
    }

    // Loads the scene and runs its first frame. `beforeStart` runs between loading and that frame.
    template <class BeforeStart>
    Game& LoadMainScene(BeforeStart beforeStart) {
        if (audio) audio->Resume();
        engine::SceneLoader::LoadSceneFile(*scene, FERRIS_ASSET_DIR "/scenes/Main.scene.json");
        EXPECT_EQ(nav->Rebuild().Error(), "");
        beforeStart();
        game = scene->FindObjectOfType<Game>();
        RunFrames(1);
        return *game;
    }
    Game& LoadMainScene() {
        return LoadMainScene([] {});
    }

    engine::SceneObject* Named(const std::string& name) const {
        std::vector<engine::SceneObject*> open = scene->RootObjects();
        while (!open.empty()) {
            engine::SceneObject* object = open.back();
            open.pop_back();
            if (object->Name() == name) return object;
            for (engine::Transform* child : object->GetTransform().Children())
                open.push_back(&child->Object());
        }
        ADD_FAILURE() << "no object named " << name;
        return nullptr;
    }
    int PlayedCount(const std::string& name) const {
        int count = 0;
        for (const engine::PlayedSound& sound : played) count += sound.name == name;
        return count;
    }
    glm::vec2 ScreenMiddle() const { return {270.0f, 400.0f}; }

    std::string prefsDir;
    FakeAudioOutput* output = nullptr;
    engine::AudioSystem* audio = nullptr;
    std::vector<engine::PlayedSound> played;
    engine::Subscription playedSubscription;
};
