#include <benchmark/benchmark.h>

#include "CrowdPark.h"
#include "StressScene.h"

// How a frame's cost grows with the number of guests: the stress scene's park of wandering guests,
// against DetourCrowd alone walking as many agents of the same size and speed on the same mesh the
// same way. Each benchmark builds and drops its own scene, so repetitions may be interleaved.
namespace {

// The walkable rectangle the stress scene's guests wander over (see Stress.scene.json).
constexpr glm::vec2 StressArea{116.0f, 116.0f};

void BM_StressSceneFrame(benchmark::State& state) {
    StressScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.Frame();
    state.counters["agents"] = scene.Nav().Crowd()->AgentCount();
}

void BM_StressCrowdAlone(benchmark::State& state) {
    CrowdPark park = [&] {
        StressScene scene(1);
        return CrowdPark(scene.Nav().SharedMesh(), static_cast<int>(state.range(0)), scene.AgentParams(),
                         StressArea);
    }();
    for (auto _ : state) park.Frame();
    state.counters["agents"] = park.crowd.AgentCount();
}

BENCHMARK(BM_StressCrowdAlone)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StressSceneFrame)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
