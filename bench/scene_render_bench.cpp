#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app/Application.h"
#include "engine/assets/SceneLoader.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/GlContext.h"
#include "engine/render/ImGuiGlBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/ImGuiCanvasRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"

namespace {
// Whole frames of a shipped scene rendered offscreen at 540x960 in software, simulation included,
// finished on the GPU side before the clock stops.
void RenderScene(benchmark::State& state, const char* scene) {
    RegisterGameComponents();
    engine::ApplicationSettings settings;
    settings.headless = true;
    settings.renderHeadless = true;
    engine::Application app(settings);
    std::string error;
    if (!app.OpenDisplay(error)) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    app.AddSystem(std::make_unique<engine::TweenSystem>());
    app.AddSystem(std::make_unique<engine::NavSystem>(app.GetScene()));
    app.AddSystem(std::make_unique<engine::TaskScheduler>());
    app.AddSystem(std::make_unique<engine::PhysicsSystem>());
    app.AddSystem(std::make_unique<engine::RenderSystem>(*app.Gl()));
    app.AddSystem(std::make_unique<engine::UiSystem>(std::make_unique<engine::ImGuiCanvasRenderer>(
        std::make_unique<engine::ImGuiGlBackend>(app.Gl()->Dialect()))));
    engine::SceneLoader::LoadSceneFile(app.GetScene(), std::string(FERRIS_ASSET_DIR) + "/scenes/" + scene);
    app.FindSystem<engine::NavSystem>()->Rebuild();
    int frames = 0;
    auto one = [&] { return frames++ < 1; };
    for (int i = 0; i < 30; ++i) {  // warm up: start hooks, first gondolas, font atlas
        frames = 0;
        app.Run({one, nullptr, [&] { app.Gl()->Finish(); }});
    }
    for (auto _ : state) {
        frames = 0;
        app.Run({one, nullptr, [&] { app.Gl()->Finish(); }});
    }
    const engine::FrameStats& stats = app.FindSystem<engine::RenderSystem>()->LastFrameStats();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
}
BENCHMARK_CAPTURE(RenderScene, Demo, "Demo.scene.json")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RenderScene, Main, "Main.scene.json")->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
