#include <benchmark/benchmark.h>

#include "engine/physics/PhysicsWorld.h"
#include "tests/physics/WheelRig.h"

namespace {
// One fixed step of a turning wheel with state.range(0) hinged gondolas: the wheel and every arm are
// moved kinematically and Bullet steps once.
void FixedStepOfAWheel(benchmark::State& state) {
    engine::PhysicsWorld world;
    WheelRig rig(world, static_cast<int>(state.range(0)));
    for (int i = 0; i < 500; ++i) rig.Step(36.0f);
    for (auto _ : state) {
        rig.Step(36.0f);
        benchmark::ClobberMemory();
    }
}
}  // namespace

BENCHMARK(FixedStepOfAWheel)->Arg(8)->Arg(24)->Arg(64)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
