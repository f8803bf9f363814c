#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Bot.h"
#include "ChildProcess.h"
#include "LoadRecorder.h"
#include "ReplayTiming.h"
#include "ThreadCpuClock.h"
#include "bench/GameTypesAtStartUp.h"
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

// Headless fast-forward: game seconds per wall (and processor) second over 30 minutes of the main scene
// played by the greedy bot, first by the program itself, then by Bullet and DetourCrowd alone doing the same
// run's work through their own API, which is the most any frame loop over them could reach, and through the
// engine's wrappers over them.
namespace {

constexpr float RunSeconds = 1800.0f;
// The run is recorded and replayed in stretches of ten seconds, each from a fresh copy of its start
// (and a lead-in before it, untimed).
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
        state.counters["gameSecondsPerCpuSecond"] = RunSeconds / run.cpuSeconds;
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
        engine::AddEngineSystems(app.GetWorld());
        engine::SceneLoader::LoadSceneFile(app.GetScene(), MainScene);
        engine::NavSystem& nav = *app.FindSystem<engine::NavSystem>();
        nav.SetBakeFile(engine::NavMeshBakeFile::PathFor(MainScene));
        if (const engine::Status rebuilt = nav.Rebuild(); !rebuilt) throw std::runtime_error(rebuilt.Error());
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

// Wall and processor seconds the frames of `recording` after its lead-in take to replay.
struct ReplayTime {
    double wall = 0.0;
    double cpu = 0.0;
    ReplayTime& operator+=(const ReplayTime& other) {
        wall += other.wall;
        cpu += other.cpu;
        return *this;
    }
};

template <class Replay>
ReplayTime TimeReplay(const LoadRecording& recording, int leadIn) {
    Replay replay(recording);
    for (int i = 0; i < leadIn; ++i) replay.Frame();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    while (replay.Frame()) {
    }
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            ThreadCpuSeconds() - cpuStart};
}

// A stretch of the run being recorded, from a lead-in before it so that its replay finds the crowd
// under way when the stretch begins.
struct Stretch {
    std::unique_ptr<LoadRecorder> recorder;
    int leadIn = 0;
    int framesLeft = 0;
};

void BM_FastForwardLibrariesAlone(benchmark::State& state) {
    for (auto _ : state) {
        GreedyRun run;
        // The first frame starts the game and hangs its first gondola; the libraries' part of it is
        // left out of the sum, one frame of the run's hundred thousand.
        run.Frame();
        ReplayTime raw, wrapped;
        std::deque<Stretch> recording;
        for (int frame = 0; run.Running(); ++frame) {
            const int toNextStretch = StretchFrames - frame % StretchFrames;
            if (frame == 0 || toNextStretch == ReplayLeadInFrames) {
                const int leadIn = frame == 0 ? 0 : ReplayLeadInFrames;
                recording.push_back(
                    {std::make_unique<LoadRecorder>(run.app, *run.game), leadIn, leadIn + StretchFrames});
            }
            run.Frame();
            for (Stretch& stretch : recording) {
                stretch.recorder->RecordFrame();
                --stretch.framesLeft;
            }
            if (recording.front().framesLeft > 0 && run.Running()) continue;
            const LoadRecording done = recording.front().recorder->Take();
            raw += TimeReplay<RawReplay>(done, recording.front().leadIn);
            wrapped += TimeReplay<WrappedReplay>(done, recording.front().leadIn);
            recording.pop_front();
        }
        state.SetIterationTime(raw.wall);
        state.counters["gameSecondsPerWallSecond"] = RunSeconds / raw.wall;
        state.counters["gameSecondsPerCpuSecond"] = RunSeconds / raw.cpu;
        state.counters["wrappedGameSecondsPerWallSecond"] = RunSeconds / wrapped.wall;
        state.counters["wrappedGameSecondsPerCpuSecond"] = RunSeconds / wrapped.cpu;
        state.counters["money"] = static_cast<double>(run.game->Model().Money().Value());
    }
}
BENCHMARK(BM_FastForwardLibrariesAlone)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
