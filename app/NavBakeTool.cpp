/*
 * Loads a scene into a tool application, rebuilds its navigation mesh and writes the mesh to the
 * path derived from the scene's own. Each step depends on the one before, and the first failure
 * ends the run through FailWithOneLine, so nothing is written unless a mesh exists and its target
 * is not the scene file.
 */
#include "NavBakeTool.h"

#include <cstdio>

#include "OutputPaths.h"
#include "ToolSupport.h"
#include "engine/app/Application.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/MessageText.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBakeFile.h"
#include "engine/nav/NavSystem.h"

int RunNavBakeTool(const std::string& scenePath) {
    std::unique_ptr<engine::Application> tool = MakeToolApplication();
    engine::Application& app = *tool;
    try {
        engine::SceneLoader::LoadSceneFile(app.GetScene(), scenePath);
    } catch (const engine::LoadError& error) {
        return FailWithOneLine(error.what());
    }
    engine::NavSystem& nav = *app.FindSystem<engine::NavSystem>();
    if (const engine::Status rebuilt = nav.Rebuild(); !rebuilt)
        return FailWithOneLine(scenePath + ": navigation mesh: " + rebuilt.Error());
    // A rebuild can succeed and still leave no mesh; this must be ruled out before nav.Mesh() is
    // dereferenced below.
    if (!nav.HasMesh()) return FailWithOneLine(scenePath + ": no walkable surface to bake");
    const std::string bakePath = engine::NavMeshBakeFile::PathFor(scenePath);
    // Has to come before Write, which would otherwise replace the scene.
    if (NameTheSameFile(bakePath, scenePath))
        return FailWithOneLine(scenePath + ": the bake would be written over the scene itself (" + bakePath +
                               "); rename the scene to NAME.scene.json");
    if (const engine::Status written = engine::NavMeshBakeFile::Write(bakePath, *nav.Mesh()); !written)
        return FailWithOneLine(written.Error());
    std::printf("%s: navigation mesh of %d polygons baked to %s\n",
                engine::EscapeForMessage(scenePath).c_str(), nav.Mesh()->PolygonCount(),
                engine::EscapeForMessage(bakePath).c_str());
    return 0;
}
