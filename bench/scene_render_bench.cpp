#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <stdexcept>

#include "BareTriangles.h"
#include "MainSceneAtFullLoad.h"
#include "OneInstancedPass.h"
#include "engine/app/Application.h"
#include "engine/assets/SceneLoader.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/GlContext.h"
#include "engine/render/ImGuiGlBackend.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/RenderSystem.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/ImGuiCanvasRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"

namespace {
// Processor time of every thread of the process, llvmpipe's included, in milliseconds: steadier on a
// shared machine than the wall time the frame rate is counted in.
double ProcessCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// The frame rate in wall time and the processor time per frame of the timed loop that `run` is.
template <class Run>
void TimeFrames(benchmark::State& state, Run run) {
    const double cpuStart = ProcessCpuMs();
    run();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cpuMsPerFrame"] = (ProcessCpuMs() - cpuStart) / static_cast<double>(state.iterations());
}

// llvmpipe otherwise takes a thread per core; the machine is shared. An LP_NUM_THREADS already set wins.
void UseSoftwareOffscreenGl() {
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

// Whole frames of a shipped scene rendered offscreen at 540x960 in software, simulation included,
// finished on the GPU side before the clock stops.
void RenderScene(benchmark::State& state, const char* scene) {
    UseSoftwareOffscreenGl();
    RegisterGameComponents();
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
    app.AddSystem(std::make_unique<engine::RenderSystem>(*app.Gl()));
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
    const engine::UiSystem* ui = app.FindSystem<engine::UiSystem>();
    const auto* hud = ui ? dynamic_cast<const engine::ImGuiCanvasRenderer*>(ui->Renderer()) : nullptr;
    if (const ImDrawData* data = hud ? hud->LastDrawData() : nullptr) {
        for (int i = 0; i < data->CmdListsCount; ++i) frame.drawCalls += data->CmdLists[i]->CmdBuffer.Size;
        frame.triangles += data->TotalIdxCount / 3;
    }
    return frame;
}

// A frame of the main scene at full load, for the anchors to match: its triangles, the HUD's
// included, and the world's mesh instances as drawn.
struct FullLoadFrame {
    long triangles = 0;
    DrawnWorld world;
};
FullLoadFrame g_fullLoad;

void KeepFullLoadFrame(const engine::Application& app) {
    g_fullLoad.triangles = LastFrameOf(app).triangles;
    g_fullLoad.world =
        DrawnWorld::LastFrameOf(app.FindSystem<engine::RenderSystem>()->Device(), app.Gl()->DrawableSize());
}

const FullLoadFrame& FullLoad() {
    if (g_fullLoad.triangles == 0) {
        MainSceneAtFullLoad scene(true, 1);
        scene.FinishedFrame();
        KeepFullLoadFrame(scene.app);
    }
    return g_fullLoad;
}

// What a run of the main scene at full load leaves out, to show what that part of the frame costs.
using SwitchOff = void (*)(engine::Application&);

void SwitchOffNothing(engine::Application&) {}

template <bool engine::RenderPasses::*Pass>
void SwitchOffPass(engine::Application& app) {
    engine::RenderDevice& device = app.FindSystem<engine::RenderSystem>()->Device();
    engine::RenderPasses passes;
    passes.*Pass = false;
    device.SetPasses(passes);
}

// The HUD's layout and drawing.
void SwitchOffHud(engine::Application& app) {
    app.GetWorld().RemoveSystem(*app.FindSystem<engine::UiSystem>());
}

// The main scene at full load as the program draws it offscreen, whole frames with the simulation.
// Argument: multisample count.
void RenderFullLoad(benchmark::State& state, SwitchOff switchOff) {
    UseSoftwareOffscreenGl();
    MainSceneAtFullLoad scene(true, static_cast<int>(state.range(0)));
    switchOff(scene.app);
    for (int i = 0; i < 30; ++i) scene.FinishedFrame();
    TimeFrames(state, [&] {
        for (auto _ : state) scene.FinishedFrame();
    });
    const DrawnFrame frame = LastFrameOf(scene.app);
    if (switchOff == SwitchOffNothing) KeepFullLoadFrame(scene.app);
    state.counters["drawCalls"] = frame.drawCalls;
    state.counters["triangles"] = static_cast<double>(frame.triangles);
}

void BM_RenderMainSceneAtFullLoad(benchmark::State& state) {
    RenderFullLoad(state, SwitchOffNothing);
}
BENCHMARK(BM_RenderMainSceneAtFullLoad)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderMainSceneWithout(benchmark::State& state, SwitchOff switchOff) {
    RenderFullLoad(state, switchOff);
}
BENCHMARK_CAPTURE(BM_RenderMainSceneWithout, Sky, SwitchOffPass<&engine::RenderPasses::sky>)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderMainSceneWithout, BlobShadows, SwitchOffPass<&engine::RenderPasses::blobShadows>)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderMainSceneWithout, BlendedMeshes,
                  SwitchOffPass<&engine::RenderPasses::blendedMeshes>)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderMainSceneWithout, Particles, SwitchOffPass<&engine::RenderPasses::particles>)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderMainSceneWithout, Floors, SwitchOffPass<&engine::RenderPasses::floors>)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderMainSceneWithout, OpaqueMeshes, SwitchOffPass<&engine::RenderPasses::opaqueMeshes>)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderMainSceneWithout, Hud, SwitchOffHud)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// An offscreen context of its own for an anchor, made current; null (the benchmark skipped) if none.
std::unique_ptr<engine::GlContext> AnchorContext(benchmark::State& state) {
    engine::GlContextDesc desc;
    desc.headless = true;
    desc.samples = static_cast<int>(state.range(0));
    engine::Result<std::unique_ptr<engine::GlContext>> created = engine::GlContext::Create(desc);
    if (!created) {
        state.SkipWithError(("no GL context: " + created.Error()).c_str());
        return nullptr;
    }
    return std::move(*created);
}

// Runs the anchor's frames into `context`'s target, each finished on the GPU side.
template <class Frame>
void TimeAnchorFrames(benchmark::State& state, engine::GlContext& context, Frame frame) {
    TimeFrames(state, [&] {
        for (auto _ : state) {
            context.BeginFrame();
            frame();
            context.EndFrame();
            context.Finish();
        }
    });
}

// A bare clear and one draw of as many triangles into the same kind of offscreen target, in the same
// run. Argument: multisample count.
void BM_RenderBareTriangles(benchmark::State& state) {
    UseSoftwareOffscreenGl();
    const long triangles = FullLoad().triangles;
    std::unique_ptr<engine::GlContext> context = AnchorContext(state);
    if (!context) return;
    {
        BareTriangles bare(context->Dialect(), static_cast<int>(triangles));
        const glm::ivec2 size = context->DrawableSize();
        TimeAnchorFrames(state, *context, [&] { bare.Draw(size.x, size.y); });
    }
    state.counters["drawCalls"] = 1;
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_RenderBareTriangles)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The world's mesh instances of a full-load frame in one instanced pass with the game's shader and
// depth, into the same kind of offscreen target. Argument: multisample count.
void BM_RenderOneInstancedPass(benchmark::State& state) {
    UseSoftwareOffscreenGl();
    const DrawnWorld& world = FullLoad().world;
    std::unique_ptr<engine::GlContext> context = AnchorContext(state);
    if (!context) return;
    engine::FrameStats stats;
    {
        OneInstancedPass pass(context->Dialect(), world);
        TimeAnchorFrames(state, *context, [&] { stats = pass.Draw(); });
    }
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
}
BENCHMARK(BM_RenderOneInstancedPass)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
