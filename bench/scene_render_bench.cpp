#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "BareTriangles.h"
#include "MainSceneAtFullLoad.h"
#include "bench/GameTypesAtStartUp.h"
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

namespace {
// llvmpipe otherwise takes a thread per core; the machine is shared. An LP_NUM_THREADS already set wins.
void UseSoftwareOffscreenGl() {
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

// Whole frames of a shipped scene rendered offscreen at 540x960 in software, simulation included,
// finished on the GPU side before the clock stops.
void RenderScene(benchmark::State& state, const char* scene) {
    UseSoftwareOffscreenGl();
    engine::ApplicationSettings settings;
    settings.headless = true;
    settings.renderHeadless = true;
    engine::Application app(settings);
    if (const engine::Status opened = app.OpenDisplay(); !opened) {
        state.SkipWithError(("no GL context: " + opened.Error()).c_str());
        return;
    }
    app.AddSystem(std::make_unique<engine::TweenSystem>());
    app.AddSystem(std::make_unique<engine::NavSystem>(app.GetScene()));
    app.AddSystem(std::make_unique<engine::TaskScheduler>());
    app.AddSystem(std::make_unique<engine::PhysicsSystem>());
    if (const engine::Status built = app.AddSystem(std::make_unique<engine::RenderSystem>(*app.Gl())).Built();
        !built) {
        state.SkipWithError(built.Error().c_str());
        return;
    }
    app.AddSystem(std::make_unique<engine::UiSystem>(std::make_unique<engine::ImGuiCanvasRenderer>(
        std::make_unique<engine::ImGuiGlBackend>(app.Gl()->Dialect()))));
    engine::SceneLoader::LoadSceneFile(app.GetScene(), std::string(FERRIS_ASSET_DIR) + "/scenes/" + scene);
    if (const engine::Status rebuilt = app.FindSystem<engine::NavSystem>()->Rebuild(); !rebuilt)
        throw std::runtime_error(rebuilt.Error());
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
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
}
BENCHMARK_CAPTURE(RenderScene, Demo, "Demo.scene.json")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RenderScene, Main, "Main.scene.json")->Unit(benchmark::kMillisecond)->UseRealTime();

// Draw calls and triangles of the last frame: the world's and the HUD's.
struct DrawnFrame {
    int drawCalls = 0;
    long triangles = 0;
};

DrawnFrame LastFrameOf(const engine::Application& app) {
    const engine::FrameStats& world = app.FindSystem<engine::RenderSystem>()->LastFrameStats();
    DrawnFrame frame{world.drawCalls, static_cast<long>(world.triangles)};
    const auto* hud =
        dynamic_cast<const engine::ImGuiCanvasRenderer*>(app.FindSystem<engine::UiSystem>()->Renderer());
    if (const ImDrawData* data = hud ? hud->LastDrawData() : nullptr) {
        for (int i = 0; i < data->CmdListsCount; ++i) frame.drawCalls += data->CmdLists[i]->CmdBuffer.Size;
        frame.triangles += data->TotalIdxCount / 3;
    }
    return frame;
}

// Triangles in a frame of the main scene at full load, for the bare draw to match.
long g_fullLoadTriangles = 0;

// The main scene at full load as the program draws it offscreen, whole frames with the simulation.
// Argument: multisample count.
void BM_RenderMainSceneAtFullLoad(benchmark::State& state) {
    UseSoftwareOffscreenGl();
    MainSceneAtFullLoad scene(true, static_cast<int>(state.range(0)));
    for (int i = 0; i < 30; ++i) scene.FinishedFrame();
    for (auto _ : state) scene.FinishedFrame();
    const DrawnFrame frame = LastFrameOf(scene.app);
    g_fullLoadTriangles = frame.triangles;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = frame.drawCalls;
    state.counters["triangles"] = static_cast<double>(frame.triangles);
}
BENCHMARK(BM_RenderMainSceneAtFullLoad)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// A bare clear and one draw of as many triangles into the same kind of offscreen target, in the same
// run. Argument: multisample count.
void BM_RenderBareTriangles(benchmark::State& state) {
    UseSoftwareOffscreenGl();
    if (g_fullLoadTriangles == 0) {
        MainSceneAtFullLoad scene(true, 1);
        scene.FinishedFrame();
        g_fullLoadTriangles = LastFrameOf(scene.app).triangles;
    }
    engine::GlContextDesc desc;
    desc.headless = true;
    desc.samples = static_cast<int>(state.range(0));
    engine::Result<std::unique_ptr<engine::GlContext>> created = engine::GlContext::Create(desc);
    if (!created) {
        state.SkipWithError(("no GL context: " + created.Error()).c_str());
        return;
    }
    std::unique_ptr<engine::GlContext> context = std::move(*created);
    {
        BareTriangles triangles(context->Dialect(), static_cast<int>(g_fullLoadTriangles));
        const glm::ivec2 size = context->DrawableSize();
        for (auto _ : state) {
            context->BeginFrame();
            triangles.Draw(size.x, size.y);
            context->EndFrame();
            context->Finish();
        }
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = 1;
    state.counters["triangles"] = static_cast<double>(g_fullLoadTriangles);
}
BENCHMARK(BM_RenderBareTriangles)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
