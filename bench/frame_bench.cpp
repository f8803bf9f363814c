#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BareLibraries.h"
#include "MainSceneAtFullLoad.h"

// The simulation cost of one frame of the main scene at full load, against Bullet and DetourCrowd
// alone carrying the same bodies, hinges and agents.
namespace {

constexpr float Step = MainSceneAtFullLoad::FrameSeconds;

// Built once: both benchmarks measure the same state, the bare copy taken right after the warm-up.
MainSceneAtFullLoad& FullLoad() {
    static MainSceneAtFullLoad scene;
    return scene;
}

void BM_MainSceneFrame(benchmark::State& state) {
    MainSceneAtFullLoad& scene = FullLoad();
    for (auto _ : state) scene.Frame();
    state.counters["bodies"] =
        static_cast<double>(scene.app.FindSystem<engine::PhysicsSystem>()->World().BodyCount());
    state.counters["agents"] = scene.app.FindSystem<engine::NavSystem>()->Crowd()->AgentCount();
}

void BM_MainSceneLibrariesAlone(benchmark::State& state) {
    MainSceneAtFullLoad& scene = FullLoad();
    BareLibraries bare(scene.app, scene.ActiveWheel());
    for (auto _ : state) bare.Frame(Step);
    state.counters["bodies"] = static_cast<double>(bare.physics.BodyCount());
    state.counters["agents"] = bare.crowd.AgentCount();
}

BENCHMARK(BM_MainSceneLibrariesAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
