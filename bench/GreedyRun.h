#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "Bot.h"
#include "ThreadCpuClock.h"
#include "bench/GameTypesAtStartUp.h"
#include "engine/app/Application.h"
#include "engine/app/EngineSystems.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshBakeFile.h"
#include "engine/nav/NavSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/Game.h"

// The program's headless run of the main scene with the greedy bot, built here the way the program
// builds it: same seed, systems, scene, bake and bot, so it plays the frames the program plays.
class GreedyRun {
public:
    inline static const std::string MainScene = std::string(FERRIS_ASSET_DIR) + "/scenes/Main.scene.json";

    GreedyRun() : app(Settings()) {
        app.GetWorld().GetRandom().Seed(1);
        if (const engine::Status added = engine::AddEngineSystems(app); !added)
            throw std::runtime_error(added.Error());
        engine::SceneLoader::LoadSceneFile(app.GetScene(), MainScene);
        engine::NavSystem& nav = *app.FindSystem<engine::NavSystem>();
        nav.SetBakeFile(engine::NavMeshBakeFile::PathFor(MainScene));
        if (const engine::Status rebuilt = nav.Rebuild(); !rebuilt) throw std::runtime_error(rebuilt.Error());
        game = app.GetScene().FindObjectOfType<Game>();
        bot = std::make_unique<Bot>(BotKind::Greedy, *game, *app.FindSystem<engine::UiSystem>());
    }

    double Seconds() const { return app.GetWorld().GetTime().FrameTime(); }
    // Plays one frame; returns the processor seconds the bot took in it.
    double Frame() {
        bool once = true;
        double botSeconds = 0.0;
        app.Run({[&] { return std::exchange(once, false); },
                 [&] {
                     const double start = ThreadCpuSeconds();
                     bot->BeforeFrame();
                     botSeconds = ThreadCpuSeconds() - start;
                 },
                 nullptr});
        return botSeconds;
    }

    engine::Application app;
    Game* game = nullptr;
    std::unique_ptr<Bot> bot;

private:
    static engine::ApplicationSettings Settings() {
        engine::ApplicationSettings settings;
        settings.headless = true;
        settings.needsDisplay = false;
        return settings;
    }
};
