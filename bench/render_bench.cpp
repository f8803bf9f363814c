/*
 * Measures drawing at two depths: whole frames through RenderDevice into an offscreen GL context,
 * and the CPU work of InstanceBatcher alone. The frame benchmark creates the context first, then
 * the device from its dialect, then the meshes, shadows and camera. Its loop waits for each frame
 * to finish, so rendering falls inside the measured time. The random generators have fixed seeds,
 * so every run draws the same layout.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <random>
#include <vector>

#include "engine/render/CameraMath.h"
#include "engine/render/GlContext.h"
#include "engine/render/InstanceBatcher.h"
#include "engine/render/RenderDevice.h"

namespace {

using namespace engine;

// About 2,000 lit triangles in 101 items over four meshes, spread in front of the camera.
std::vector<DrawItem> ParkScene(RenderDevice& device) {
    MeshId ground = device.Mesh(MeshDesc{MeshShape::Plane, {60, 1, 60}});
    MeshId crate = device.Mesh(MeshDesc{MeshShape::Box, {1, 1, 1}});
    MeshId post = device.Mesh(MeshDesc{MeshShape::Cylinder, {0.6f, 2, 1}, 6});
    MeshId ball = device.Mesh(MeshDesc{MeshShape::Sphere, {1, 1, 1}, 6});
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-6.0f, 6.0f), z(-20.0f, 2.0f), hue(0.2f, 1.0f);
    std::vector<DrawItem> items{{ground, glm::mat4(1.0f), {0.45f, 0.78f, 0.35f, 1}, glm::vec3(0.0f)}};
    for (int i = 0; i < 100; ++i) {
        // Items 0 to 39 are crates, 40 to 79 posts and 80 to 99 balls.
        MeshId mesh = i < 40 ? crate : i < 80 ? post : ball;
        // All positions and colours come from one generator, so adding, dropping or reordering a
        // draw changes every later item.
        const float px = x(random);
        const float pz = z(random);
        glm::mat4 model = glm::translate(glm::mat4(1.0f), {px, 1.0f, pz});
        const float r = hue(random);
        const float g = hue(random);
        const float b = hue(random);
        items.push_back({mesh, model, {r, g, b, 1}, glm::vec3(0.0f)});
    }
    return items;
}

RenderCamera PortraitCamera(glm::ivec2 size) {
    RenderCamera camera;
    camera.position = {0, 6, 14};
    camera.view = glm::lookAt(camera.position, glm::vec3(0, 1, -4), glm::vec3(0, 1, 0));
    // The sizes are cast before dividing: at 540x960 integer division would give an aspect of 0
    // instead of 0.5625.
    camera.projection = CameraMath::Perspective(50.0f, float(size.x) / float(size.y), 0.3f, 200.0f);
    return camera;
}

// A blob shadow under each of `count` guests scattered over the park's floor.
std::vector<ShadowDrop> GuestShadows(int count) {
    std::mt19937 random(13);
    std::uniform_real_distribution<float> x(-6.0f, 6.0f), z(-20.0f, 2.0f);
    std::vector<ShadowDrop> drops;
    for (int i = 0; i < count; ++i) drops.push_back({{x(random), 0.04f, z(random)}, 1.6f, 0.4f, 0.7f});
    return drops;
}

// Frames per second offscreen at the portrait default size, each frame waited for with glFinish.
// Arguments: multisample count, and the number of blob shadows drawn on the ground (default none).
void BM_RenderParkFrame(benchmark::State& state) {
    // llvmpipe otherwise takes a thread per core; the machine is shared.
    setenv("LP_NUM_THREADS", "2", 0);
    // The final 1 replaces a video driver already set, whereas the 0 above keeps an existing
    // thread count.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    GlContextDesc desc;
    desc.headless = true;
    desc.samples = static_cast<int>(state.range(0));
    Result<std::unique_ptr<GlContext>> created = GlContext::Create(desc);
    if (!created) {
        state.SkipWithError(("no offscreen GL context: " + created.Error()).c_str());
        return;
    }
    std::unique_ptr<GlContext> context = std::move(*created);
    // Declared after the context, so it is destroyed first, while the context still exists.
    RenderDevice device(context->Dialect());
    std::vector<DrawItem> items = ParkScene(device);
    std::vector<ShadowDrop> shadows = GuestShadows(state.range(1));
    RenderCamera camera = PortraitCamera(context->DrawableSize());
    RenderEnvironment environment;
    FrameStats stats;
    for (auto _ : state) {
        context->BeginFrame();
        // Overwritten each pass, so the counters below describe the last frame only.
        stats = device.Render(context->DrawableSize(), camera, environment, items, {}, shadows);
        context->EndFrame();
        context->Finish();
    }
    // A rate counter is divided by the elapsed time: 120 frames in 2 seconds show as 60.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["items"] = static_cast<double>(items.size());
}
// The second and third rows each change one argument of the first, so their differences give the
// cost of multisampling and of 200 shadows. Real time is used because CPU time would miss the
// waiting on other threads.
BENCHMARK(BM_RenderParkFrame)
    ->Args({1, 0})
    ->Args({4, 0})
    ->Args({1, 200})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The CPU side alone: sorting a large frame's items into instance runs.
void BM_BatchItems(benchmark::State& state) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> spread(-50.0f, 50.0f);
    std::uniform_int_distribution<std::uint32_t> mesh(0, 19);
    std::vector<DrawItem> items(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < items.size(); ++i) {
        // Both bounds are inclusive, so there are 20 mesh ids, or about 100 items for each at 2000
        // items.
        items[i].mesh = MeshId{1, mesh(random)};
        const float x = spread(random);
        const float y = spread(random);
        const float z = spread(random);
        items[i].model = glm::translate(glm::mat4(1.0f), {x, y, z});
        // Every tenth item is half transparent: 200 of 2000.
        items[i].color.a = i % 10 == 0 ? 0.5f : 1.0f;
    }
    InstanceBatcher batcher;
    for (auto _ : state) {
        // One batcher serves the whole run, so it is emptied first; each pass then batches the
        // same items and no more.
        batcher.Clear();
        batcher.AddItems(items, glm::vec3(0.0f));
        benchmark::DoNotOptimize(batcher.Groups().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BatchItems)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
