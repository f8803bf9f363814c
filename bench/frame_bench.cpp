#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>

#include "LateGame.h"
#include "LoadRecorder.h"
#include "MainSceneAtFullLoad.h"
#include "ReplayTiming.h"

// The simulation cost of one frame of the main scene, against the libraries doing the same work: the
// bodies, hinges and agents of the same frames of the same game, with its agents joining, leaving and
// walking as the game's did, replayed through Bullet's and DetourCrowd's own API alone, and through
// the engine's wrappers over them. Two loads: the scene driven to full load through its buttons, and
// the late game of a greedy run.
namespace {

// Twenty seconds of the game: every queue moves up several times, a dozen riders leave.
constexpr int RecordedFrames = 1200;
// Turns per repetition: one stretch of the game, after its lead-in.
constexpr int TurnsPerRun =
    (FollowedGame::MaxStretchFrames - ReplayLeadInFrames) / FollowedGame::FramesPerTurn - 1;

struct FullLoad {
    FullLoad()
        : recording(
              LoadRecorder(scene.app, *scene.game).RecordFrames(RecordedFrames, [&] { scene.Frame(); })),
          raw(recording),
          wrapped(recording),
          followed([this] { return scene.Frame(), 0.0; },
                   [this] { return std::make_unique<LoadRecorder>(scene.app, *scene.game); }) {}
    MainSceneAtFullLoad scene;
    LoadRecording recording;  // for the replay check and the replays timed alone
    ReplayFrames<RawReplay> raw;
    ReplayFrames<WrappedReplay> wrapped;
    FollowedGame followed;
};

// The bot plays the frames too; its time is left out of the game's.
struct LateGameLoad {
    LateGameLoad()
        : recording(LoadRecorder(late.run.app, *late.run.game)
                        .RecordFrames(RecordedFrames, [&] { late.run.Frame(); })),
          followed([this] { return late.run.Frame(); },
                   [this] { return std::make_unique<LoadRecorder>(late.run.app, *late.run.game); }) {}
    LateGame late;
    LoadRecording recording;
    FollowedGame followed;
};

// Built once: the game frames measured follow right on from the recorded ones.
FullLoad& TheFullLoad() {
    static FullLoad load;
    return load;
}

LateGameLoad& TheLateGame() {
    static LateGameLoad load;
    return load;
}

void CountPhysicsAndCrowd(benchmark::State& state, const engine::Application& app) {
    state.counters["bodies"] =
        static_cast<double>(app.FindSystem<engine::PhysicsSystem>()->World().BodyCount());
    state.counters["agents"] = app.FindSystem<engine::NavSystem>()->Crowd()->AgentCount();
}

void BM_MainSceneFrame(benchmark::State& state) {
    MainSceneAtFullLoad& scene = TheFullLoad().scene;
    for (auto _ : state) scene.Frame();
    CountPhysicsAndCrowd(state, scene.app);
}

void BM_MainSceneLibrariesAlone(benchmark::State& state) {
    const LoadRecording& recording = TheFullLoad().recording;
    TheFullLoad().raw.Time(state);
    std::size_t joined = 0, goals = 0;
    for (const auto& frame : recording.frames) {
        joined += frame.joined.size();
        goals += frame.goals.size();
    }
    state.counters["joinsPerSecond"] = static_cast<double>(joined) / recording.Seconds();
    state.counters["goalsPerSecond"] = static_cast<double>(goals) / recording.Seconds();
}

void BM_MainSceneLibrariesWithWrappers(benchmark::State& state) {
    TheFullLoad().wrapped.Time(state);
}

// The game's frames and the two replays of them in turns: the figures the table compares.
void BM_MainSceneInTurns(benchmark::State& state) {
    TimeInTurns(state, TheFullLoad().followed);
    CountPhysicsAndCrowd(state, TheFullLoad().scene.app);
}

void BM_MainSceneReplaysAgree(benchmark::State& state) {
    CheckReplaysAgree(state, TheFullLoad().recording);
}

void BM_LateGameFrame(benchmark::State& state) {
    GreedyRun& run = TheLateGame().late.run;
    for (auto _ : state) run.Frame();
    CountPhysicsAndCrowd(state, run.app);
}

void BM_LateGameInTurns(benchmark::State& state) {
    TimeInTurns(state, TheLateGame().followed);
    CountPhysicsAndCrowd(state, TheLateGame().late.run.app);
}

void BM_LateGameReplaysAgree(benchmark::State& state) {
    CheckReplaysAgree(state, TheLateGame().recording);
}

BENCHMARK(BM_MainSceneReplaysAgree)->Iterations(1)->Repetitions(1);
BENCHMARK(BM_MainSceneLibrariesAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainSceneLibrariesWithWrappers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainSceneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainSceneInTurns)->Iterations(TurnsPerRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LateGameReplaysAgree)->Iterations(1)->Repetitions(1);
BENCHMARK(BM_LateGameFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LateGameInTurns)->Iterations(TurnsPerRun)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
