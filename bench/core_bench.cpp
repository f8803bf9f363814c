/*
 * Measures what the frame loop itself costs per component, by running frames over 1000 and 10000
 * objects whose only component has an empty Update.
 */
#include <benchmark/benchmark.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {
class Idle : public engine::Component {
public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

// One frame of the loop (fixed steps included at 60 fps) over components that do nothing.
void BM_FrameWithIdleComponents(benchmark::State& state) {
    engine::World world;
    engine::Scene& scene = world.GetScene();
    engine::FrameLoop& loop = world.Loop();
    for (int64_t i = 0; i < state.range(0); ++i) scene.CreateObject("idle").AddComponent<Idle>();
    // One frame runs untimed, so that work done only on the components' first frame stays out of
    // the figures.
    loop.RunFrame(1.0f / 60.0f);
    for (auto _ : state) loop.RunFrame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
