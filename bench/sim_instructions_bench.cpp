#include <benchmark/benchmark.h>

#include <memory>

#include "CrowdPark.h"
#include "LateGame.h"
#include "LoadRecorder.h"
#include "MainSceneAtFullLoad.h"
#include "RecordingReplay.h"
#include "StressScene.h"

// The frames of frame_bench and stress_bench, a fixed number of each, for counting what they execute
// where wall time is too noisy to compare (a shared machine): under callgrind, each benchmark's
// instructions are collected with --toggle-collect='*BM_Count*'. The late game's frames are counted
// as they are recorded, and its replay replays those very frames; its load is built first, outside
// the counting (under callgrind that takes a quarter of an hour).
namespace {

constexpr int RecordedFrames = 1200;
constexpr int CountedFrames = 600;
constexpr int StressGuests = 1000;
constexpr glm::vec2 StressArea{116.0f, 116.0f};

struct FullLoad {
    FullLoad() {
        recording = LoadRecorder(scene.app, *scene.game).RecordFrames(RecordedFrames, [&] { scene.Frame(); });
    }
    MainSceneAtFullLoad scene;
    LoadRecording recording;
};

FullLoad& TheFullLoad() {
    static FullLoad load;
    return load;
}

void BM_CountMainSceneFrame(benchmark::State& state) {
    MainSceneAtFullLoad& scene = TheFullLoad().scene;
    for (auto _ : state) scene.Frame();
}

void BM_CountMainSceneLibrariesAlone(benchmark::State& state) {
    RawReplay replay(TheFullLoad().recording);
    for (auto _ : state) replay.Frame();
}

struct LateGameFrames {
    LateGame late;
    LoadRecording recording;
};

LateGameFrames& TheLateGame() {
    static LateGameFrames load;
    return load;
}

void BuildLateGame(const benchmark::State&) {
    TheLateGame();
}

// The game's frame alone is counted, the recording of it is not.
[[gnu::noinline]] void BM_CountLateGameFrame_Play(GreedyRun& run) {
    run.Frame();
}

void BM_CountLateGameFrame(benchmark::State& state) {
    LateGameFrames& load = TheLateGame();
    LoadRecorder recorder(load.late.run.app, *load.late.run.game);
    for (auto _ : state) {
        BM_CountLateGameFrame_Play(load.late.run);
        recorder.RecordFrame();
    }
    load.recording = recorder.Take();
}

// Needs BM_CountLateGameFrame run first.
void BM_CountLateGameLibrariesAlone(benchmark::State& state) {
    RawReplay replay(TheLateGame().recording);
    for (auto _ : state) replay.Frame();
}

void BM_CountStressSceneFrame(benchmark::State& state) {
    StressScene scene(StressGuests);
    for (auto _ : state) scene.Frame();
}

void BM_CountStressCrowdAlone(benchmark::State& state) {
    CrowdPark park = [&] {
        StressScene scene(1);
        return CrowdPark(scene.Nav().SharedMesh(), StressGuests, scene.AgentParams(), StressArea);
    }();
    for (auto _ : state) park.Frame();
}

// The load is built before either is counted, outside the functions callgrind collects in.
void BuildFullLoad(const benchmark::State&) {
    TheFullLoad();
}

BENCHMARK(BM_CountMainSceneLibrariesAlone)
    ->Setup(BuildFullLoad)
    ->Iterations(CountedFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountMainSceneFrame)
    ->Setup(BuildFullLoad)
    ->Iterations(CountedFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountLateGameFrame)
    ->Setup(BuildLateGame)
    ->Iterations(CountedFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountLateGameLibrariesAlone)->Iterations(CountedFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountStressCrowdAlone)->Iterations(CountedFrames / 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountStressSceneFrame)->Iterations(CountedFrames / 4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
