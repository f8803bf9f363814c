/*
 * Times NavSystem's Rebuild on the main scene, once expecting a mesh built from the ground and
 * once expecting one read from the bake. Both benchmarks share one function, which loads the scene
 * before the timed loop and checks the mesh's source after it, so a stale bake gives an error and
 * not a misleading time.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "bench/GameTypesAtStartUp.h"
#include "engine/app/Application.h"
#include "engine/app/EngineSystems.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshBakeFile.h"
#include "engine/nav/NavSystem.h"

// What the main scene's navigation mesh costs at launch: built from its walkable ground, or read
// from the bake beside the scene file and checked against that ground.
namespace {

const std::string MainScene = std::string(FERRIS_ASSET_DIR) + "/scenes/Main.scene.json";

struct LoadedMainScene {
    LoadedMainScene() : app(engine::ApplicationSettings{.headless = true, .needsDisplay = false}) {
        engine::AddEngineSystems(app.GetWorld());
        engine::SceneLoader::LoadSceneFile(app.GetScene(), MainScene);
    }
    // Dereferences the lookup unchecked, so it relies on AddEngineSystems having added a
    // NavSystem.
    engine::NavSystem& Nav() { return *app.FindSystem<engine::NavSystem>(); }
    engine::Application app;
};

void Rebuild(benchmark::State& state, const std::string& bakeFile, bool expectFromBake) {
    LoadedMainScene scene;
    scene.Nav().SetBakeFile(bakeFile);
    for (auto _ : state) {
        if (const engine::Status rebuilt = scene.Nav().Rebuild(); !rebuilt)
            throw std::runtime_error(rebuilt.Error());
    }
    // Asked once, outside the timing, so it tells where the last rebuild's mesh came from.
    if (scene.Nav().MeshCameFromBake() != expectFromBake)
        state.SkipWithError(expectFromBake ? "the bake was not used: stale or missing" : "a bake was used");
}

void BM_MainNavFromGround(benchmark::State& state) {
    Rebuild(state, "", false);
}
BENCHMARK(BM_MainNavFromGround)->Unit(benchmark::kMillisecond);

void BM_MainNavFromBake(benchmark::State& state) {
    Rebuild(state, engine::NavMeshBakeFile::PathFor(MainScene), true);
}
BENCHMARK(BM_MainNavFromBake)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
