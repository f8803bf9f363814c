#include "NavBakeTool.h"

#include <cstdio>

#include "EngineSystems.h"
#include "engine/app/Application.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBakeFile.h"
#include "engine/nav/NavSystem.h"
#include "game/GameComponents.h"

namespace {
int Fail(const std::string& message) {
    std::fprintf(stderr, "ferris-park: %s\n", message.c_str());
    return 2;
}
}  // namespace

int RunNavBakeTool(const std::string& scenePath) {
    RegisterGameComponents();
    engine::ApplicationSettings settings;
    settings.headless = true;
    settings.needsDisplay = false;
    engine::Application app(settings);
    AddEngineSystems(app);
    try {
        engine::SceneLoader::LoadSceneFile(app.GetScene(), scenePath);
    } catch (const engine::LoadError& error) {
        return Fail(error.what());
    }
    engine::NavSystem& nav = *app.FindSystem<engine::NavSystem>();
    if (std::string error = nav.Rebuild(); !error.empty())
        return Fail(scenePath + ": navigation mesh: " + error);
    if (!nav.HasMesh()) return Fail(scenePath + ": no walkable surface to bake");
    const std::string bakePath = engine::NavMeshBakeFile::PathFor(scenePath);
    if (std::string error = engine::NavMeshBakeFile::Write(bakePath, *nav.Mesh()); !error.empty())
        return Fail(error);
    std::printf("%s: navigation mesh of %d polygons baked to %s\n", scenePath.c_str(),
                nav.Mesh()->PolygonCount(), bakePath.c_str());
    return 0;
}
