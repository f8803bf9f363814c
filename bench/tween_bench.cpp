/*
 * Measures one LateFrame of the tween system while 10000 tweens of a single kind are running.
 * Start gives each object its tween or sequence, one untimed LateFrame follows, and the timed loop
 * then advances by a sixtieth of a second per pass.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace {
namespace Tweens = engine::Tweens;

constexpr int TweenCount = 10000;
constexpr float FrameSeconds = 1.0f / 60.0f;
// At 60 passes per simulated second, reaching the end would take about 60 million passes.
constexpr float LongSeconds = 1e6f;  // nothing ends while the benchmark runs

enum class Kind { Move, Punch, Float, Sequence };

void Start(Kind kind, engine::Transform& t, std::vector<float>& values, int i) {
    switch (kind) {
        case Kind::Move:
            Tweens::LocalMove(t, {1, 2, 3}, LongSeconds).SetEase(engine::Ease::InOutQuad);
            break;
        case Kind::Punch:
            Tweens::PunchScale(t, glm::vec3(0.1f), LongSeconds, 10, 1.0f);
            break;
        case Kind::Float:
            // The lambdas hold the vector by reference and the index by value: i is a parameter
            // and is gone once Start returns, while the vector belongs to the caller and must
            // outlast every frame that is run.
            Tweens::To<float>(
                t.Object().GetScene(), [&values, i] { return values[i]; },
                [&values, i](float v) { values[i] = v; }, 1.0f, LongSeconds);
            break;
        case Kind::Sequence:
            // Holds two tweens and a callback but counts as one item in the totals, so its time
            // per item is not a time per tween.
            Tweens::Sequence(t.Object().GetScene())
                .Append(Tweens::LocalMove(t, {1, 2, 3}, LongSeconds))
                .Join(Tweens::LocalScale(t, glm::vec3(2), LongSeconds))
                .AppendCallback([] {});
            break;
    }
}

// One frame of the tween system with TweenCount tweens running, each on its own object.
void AdvanceRunningTweens(benchmark::State& state, Kind kind) {
    engine::World world;
    engine::Scene& scene = world.GetScene();
    engine::TweenSystem& system = world.AddSystem(std::make_unique<engine::TweenSystem>());
    // Sized in full before any tween starts; the getters and setters index into it and never grow
    // it.
    std::vector<float> values(TweenCount, 0.0f);
    for (int i = 0; i < TweenCount; ++i) Start(kind, scene.CreateObject("o").GetTransform(), values, i);
    // Zero seconds pass here, so the tweens enter the timed loop without having advanced.
    system.LateFrame(0.0f);  // takes the new tweens in
    for (auto _ : state) system.LateFrame(FrameSeconds);
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * TweenCount);
    state.counters["running"] = static_cast<double>(system.RunningCount());
}
}  // namespace

BENCHMARK_CAPTURE(AdvanceRunningTweens, LocalMove, Kind::Move)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AdvanceRunningTweens, PunchScale, Kind::Punch)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AdvanceRunningTweens, FloatGetterSetter, Kind::Float)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AdvanceRunningTweens, MoveAndScaleSequence, Kind::Sequence)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
