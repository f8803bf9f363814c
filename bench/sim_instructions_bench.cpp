#include <benchmark/benchmark.h>

#include <memory>

#include "CrowdPark.h"
#include "LoadRecorder.h"
#include "MainSceneAtFullLoad.h"
#include "RecordingReplay.h"
#include "StressScene.h"

// The frames of frame_bench and stress_bench, a fixed number of each, for counting what they execute
// where wall time is too noisy to compare (a shared machine): under callgrind, each benchmark's
// instructions are collected with --toggle-collect='*BM_Count*'.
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
BENCHMARK(BM_CountStressCrowdAlone)->Iterations(CountedFrames / 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountStressSceneFrame)->Iterations(CountedFrames / 4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
