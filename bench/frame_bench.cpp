#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>

#include "LoadRecorder.h"
#include "MainSceneAtFullLoad.h"
#include "ReplayTiming.h"

// The simulation cost of one frame of the main scene at full load, against the libraries doing the
// same work: the bodies, hinges and agents of a recorded stretch of the same game, with its agents
// joining, leaving and walking as the game's did, replayed through Bullet's and DetourCrowd's own
// API alone, and through the engine's wrappers over them.
namespace {

// Twenty seconds of the full game: every queue moves up several times, a dozen riders leave.
constexpr int RecordedFrames = 1200;

struct FullLoad {
    FullLoad() {
        recording = LoadRecorder(scene.app, *scene.game).RecordFrames(RecordedFrames, [&] { scene.Frame(); });
        raw = std::make_unique<ReplayFrames<RawReplay>>(recording);
        wrapped = std::make_unique<ReplayFrames<WrappedReplay>>(recording);
    }
    MainSceneAtFullLoad scene;
    LoadRecording recording;
    std::unique_ptr<ReplayFrames<RawReplay>> raw;
    std::unique_ptr<ReplayFrames<WrappedReplay>> wrapped;
};

// Built once: the game frames measured follow right on from the recorded ones.
FullLoad& TheFullLoad() {
    static FullLoad load;
    return load;
}

void BM_MainSceneFrame(benchmark::State& state) {
    MainSceneAtFullLoad& scene = TheFullLoad().scene;
    for (auto _ : state) scene.Frame();
    state.counters["bodies"] =
        static_cast<double>(scene.app.FindSystem<engine::PhysicsSystem>()->World().BodyCount());
    state.counters["agents"] = scene.app.FindSystem<engine::NavSystem>()->Crowd()->AgentCount();
}

void BM_MainSceneLibrariesAlone(benchmark::State& state) {
    const LoadRecording& recording = TheFullLoad().recording;
    TheFullLoad().raw->Time(state);
    std::size_t joined = 0, goals = 0;
    for (const auto& frame : recording.frames) {
        joined += frame.joined.size();
        goals += frame.goals.size();
    }
    state.counters["joinsPerSecond"] = static_cast<double>(joined) / recording.Seconds();
    state.counters["goalsPerSecond"] = static_cast<double>(goals) / recording.Seconds();
}

void BM_MainSceneLibrariesWithWrappers(benchmark::State& state) {
    TheFullLoad().wrapped->Time(state);
}

// The three above in turns, frame by frame: the figures the table compares.
void BM_MainSceneInTurns(benchmark::State& state) {
    FullLoad& load = TheFullLoad();
    TimeInTurns(
        state, [&] { load.scene.Frame(); }, *load.raw, *load.wrapped);
}

void BM_MainSceneReplaysAgree(benchmark::State& state) {
    CheckReplaysAgree(state, TheFullLoad().recording);
}

BENCHMARK(BM_MainSceneReplaysAgree)->Iterations(1)->Repetitions(1);
BENCHMARK(BM_MainSceneLibrariesAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainSceneLibrariesWithWrappers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainSceneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainSceneInTurns)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
