#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "Bot.h"
#include "ChildProcess.h"
#include "LibrariesReplay.h"
#include "LoadRecorder.h"
#include "engine/app/Application.h"
#include "engine/app/EngineSystems.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshBakeFile.h"
#include "engine/nav/NavSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/Game.h"
#include "game/GameComponents.h"

// Headless fast-forward: game seconds per wall second over 30 minutes of the main scene played by the
// greedy bot, first by the program itself, then by Bullet and DetourCrowd alone doing the same run's
// work, which is the most any frame loop over them could reach.
namespace {

constexpr float RunSeconds = 1800.0f;
// The run is recorded and replayed in stretches of ten seconds, each from a fresh copy of its start.
constexpr int StretchFrames = 600;

const std::string MainScene = std::string(FERRIS_ASSET_DIR) + "/scenes/Main.scene.json";

void BM_FastForwardProgram(benchmark::State& state) {
    const std::string report =
        (std::filesystem::temp_directory_path() / "ferris-fastforward-report.json").string();
    for (auto _ : state) {
        const ChildProcess::Result run =
            ChildProcess::Run({ChildProcess::Sibling("ferris-park"), "--headless", "--seconds", "1800",
                               "--bot", "greedy", "--seed", "1", "--report", report});
        if (run.exitCode != 0) {
            state.SkipWithError("ferris-park did not finish its run");
            return;
        }
        state.SetIterationTime(run.wallSeconds);
        state.counters["gameSecondsPerWallSecond"] = RunSeconds / run.wallSeconds;
    }
    const nlohmann::json figures = nlohmann::json::parse(std::ifstream(report));
    state.counters["money"] = figures["money"].get<double>();
    state.counters["purchases"] = static_cast<double>(figures["purchases"].size());
}
BENCHMARK(BM_FastForwardProgram)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The program's headless run, built here the way it builds it: same seed, systems, scene, bake and bot.
class GreedyRun {
public:
    GreedyRun() : app(Settings()) {
        app.GetWorld().GetRandom().Seed(1);
        RegisterGameComponents();
        engine::AddEngineSystems(app);
        engine::SceneLoader::LoadSceneFile(app.GetScene(), MainScene);
        engine::NavSystem& nav = *app.FindSystem<engine::NavSystem>();
        nav.SetBakeFile(engine::NavMeshBakeFile::PathFor(MainScene));
        nav.Rebuild();
        game = app.GetScene().FindObjectOfType<Game>();
        bot = std::make_unique<Bot>(BotKind::Greedy, *game, *app.FindSystem<engine::UiSystem>());
    }

    bool Running() const { return app.GetWorld().GetTime().FrameTime() < RunSeconds - 1e-4f; }
    void Frame() {
        bool once = true;
        app.Run({[&] { return std::exchange(once, false); }, [&] { bot->BeforeFrame(); }, nullptr});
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

void BM_FastForwardLibrariesAlone(benchmark::State& state) {
    for (auto _ : state) {
        GreedyRun run;
        // The first frame starts the game and hangs its first gondola; the libraries' part of it is
        // left out of the sum, one frame of the run's hundred thousand.
        run.Frame();
        double librarySeconds = 0.0;
        while (run.Running()) {
            LoadRecorder recorder(run.app, *run.game);
            for (int frame = 0; frame < StretchFrames && run.Running(); ++frame) {
                run.Frame();
                recorder.RecordFrame();
            }
            const LoadRecording recording = recorder.Take();
            LibrariesReplay replay(recording);
            const auto start = std::chrono::steady_clock::now();
            while (replay.Frame()) {
            }
            librarySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.SetIterationTime(librarySeconds);
        state.counters["gameSecondsPerWallSecond"] = RunSeconds / librarySeconds;
        state.counters["money"] = static_cast<double>(run.game->Model().Money().Value());
    }
}
BENCHMARK(BM_FastForwardLibrariesAlone)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
