/*
 * Runs ferris-park's bake-nav tool on small scenes written for each test, then checks its exit
 * status, its messages and the bake it leaves. A scene goes from Scene() or a stream to the tool,
 * and NavMeshBakeFile::PathFor tells where the bake must lie. The result is read back by the
 * engine's own reader, as raw bytes, or by a headless launch of the program. The check of the
 * shipped scenes stays in this process instead and asks NavSystem whether its mesh came from the
 * bake.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/app/Application.h"
#include "engine/app/EngineSystems.h"
#include "engine/assets/SceneLoader.h"
#include "engine/nav/NavMeshBakeFile.h"
#include "engine/nav/NavMeshSerializer.h"
#include "engine/nav/NavSystem.h"
#include "game/GameComponents.h"
#include "nav/TamperedBake.h"
#include "support/RunProgram.h"
#include "support/TestTempDir.h"

namespace {
// `objects` is pasted unparsed between the array's brackets, so it must be valid JSON: one object,
// or several with commas between them. The stream is a temporary that closes at the end of its
// statement, so the file is complete before the path is handed on.
std::string Scene(const std::string& name, const std::string& objects) {
    const std::string path = TestTempDir() + "/" + name + ".scene.json";
    std::ofstream(path) << R"({"objects": [)" << objects << "]}";
    return path;
}

TEST(NavBakeTool, WritesTheScenesMeshBesideItAndSaysWhere) {
    const std::string scene = Scene("baked", R"({"id": 1, "name": "Ground", "components": [
        {"type": "NavMeshSurface", "shape": "Plane", "size": [30, 1, 30]}]})");
    const std::string bake = engine::NavMeshBakeFile::PathFor(scene);
    // A bake left by an earlier run would satisfy the read below even if the tool wrote nothing.
    // Removing a file that is absent is no error.
    std::filesystem::remove(bake);
    ProgramResult result = RunFerrisPark({"tool", "bake-nav", scene});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find(bake), std::string::npos) << result.out;
    const auto bytes = engine::NavMeshBakeFile::Read(bake);
    ASSERT_TRUE(bytes) << bytes.Error();
    EXPECT_TRUE(engine::NavMeshSerializer::Deserialize(*bytes)) << "a mesh the program can load";
    // The exit code alone would not prove the bake usable, since a launch that refuses a bake
    // builds the mesh itself and still exits with 0; hence the Deserialize above.
    EXPECT_EQ(RunFerrisPark({"--headless", "--seconds", "0.5", "--scene", scene}).exitCode, 0);
}

// A bake edited to claim more polygons than it holds, its checksum summed again, once corrupted the
// heap at launch; now the launch names the bake, builds the mesh itself and plays.
TEST(NavBakeTool, TamperedBakeWithAFreshChecksumIsRefusedAndTheMeshBuilt) {
    const std::string scene = Scene("tampered", R"({"id": 1, "name": "Ground", "components": [
        {"type": "NavMeshSurface", "shape": "Plane", "size": [30, 1, 30]}]})");
    const std::string bake = engine::NavMeshBakeFile::PathFor(scene);
    ASSERT_EQ(RunFerrisPark({"tool", "bake-nav", scene}).exitCode, 0);
    auto bytes = engine::NavMeshBakeFile::Read(bake);
    ASSERT_TRUE(bytes) << bytes.Error();
    // Changes only the bytes in memory, which came from a good bake; the launch sees the edit once
    // they are written back below.
    navtest::RaisePolygonCount(*bytes);
    // Binary mode keeps the bytes as they are and trunc drops the old ones. The temporary stream
    // is closed before the program is started on the file.
    std::ofstream(bake, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));

    ProgramResult result = RunFerrisPark({"--headless", "--seconds", "0.5", "--scene", scene});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The message has to begin with the bake's path, so the player learns which file was refused,
    // while the exit code above shows that the refusal did not stop the game.
    EXPECT_NE(result.err.find(bake + ": navmesh bytes: Detour tile refused"), std::string::npos)
        << result.err;
}

TEST(NavBakeTool, SceneWithoutGroundOrNoSceneIsOneLineAndStatusTwo) {
    const std::string bare = Scene("bare", R"({"id": 1, "name": "Nothing"})");
    // In turn: a scene whose object has no NavMeshSurface, a scene that does not exist, and no
    // scene argument at all.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"tool", "bake-nav", bare}, {"tool", "bake-nav", "/no/such.scene.json"}, {"tool", "bake-nav"}}) {
        SCOPED_TRACE(arguments.back());
        ProgramResult result = RunFerrisPark(arguments);
        EXPECT_EQ(result.exitCode, 2);
        // Exactly one newline: a message without its line end would count 0, a usage text of
        // several lines more than 1.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

TEST(NavBakeTool, ShippedScenesCarryBakesThatStillMatchTheirGround) {
    // The game's component types have to be known before a scene that names them is loaded.
    RegisterGameComponents();
    for (const char* name : {"Main", "Guests", "Stress"}) {
        SCOPED_TRACE(name);
        const std::string scene = std::string(FERRIS_ASSET_DIR) + "/scenes/" + name + ".scene.json";
        engine::ApplicationSettings settings;
        settings.headless = true;
        settings.needsDisplay = false;
        engine::Application app(settings);
        engine::AddEngineSystems(app);
        engine::SceneLoader::LoadSceneFile(app.GetScene(), scene);
        engine::NavSystem& nav = *app.FindSystem<engine::NavSystem>();
        // The bake is named before Rebuild, which can succeed from the file or by building the
        // mesh anew. An empty error therefore says nothing about the bake; MeshCameFromBake tells
        // the two apart.
        nav.SetBakeFile(engine::NavMeshBakeFile::PathFor(scene));
        ASSERT_EQ(nav.Rebuild().Error(), "");
        EXPECT_TRUE(nav.MeshCameFromBake()) << "stale: run ferris-park tool bake-nav " << scene;
    }
}

// Returns the raw bytes; a file that cannot be opened gives an empty string, not an error.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(NavBakeTool, ARebakeReplacesTheFileWholeInsteadOfRewritingItInPlace) {
    const std::string ground = R"({"id": 1, "name": "Ground", "components": [
        {"type": "NavMeshSurface", "shape": "Plane", "size": [SIZE, 1, SIZE]}]})";
    auto sized = [&](const char* size) {
        std::string text = ground;
        // Replaces both SIZE marks, so "30" gives [30, 1, 30]. The loop ends because the text put
        // in does not contain SIZE itself.
        for (size_t at; (at = text.find("SIZE")) != std::string::npos;) text.replace(at, 4, size);
        return text;
    };
    const std::string folder = TestTempDir() + "/rebake";
    // The folder is emptied first because the listing at the end must match exactly what this run
    // made.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string scene = folder + "/rebake.scene.json";
    std::ofstream(scene) << R"({"objects": [)" << sized("30") << "]}";
    const std::string bake = engine::NavMeshBakeFile::PathFor(scene);
    ASSERT_EQ(RunFerrisPark({"tool", "bake-nav", scene}).exitCode, 0);
    const std::string first = Contents(bake);
    // Another name for the first bake's bytes: a rewrite in place (which a kill or a full disk cuts
    // short) would change them as well.
    std::filesystem::create_hard_link(bake, folder + "/first.navmesh");
    std::ofstream(scene, std::ios::trunc) << R"({"objects": [)" << sized("40") << "]}";
    ProgramResult result = RunFerrisPark({"tool", "bake-nav", scene});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(Contents(bake), first);
    // The bake's name now leads to new bytes while the hard link still leads to the old ones, so
    // the tool put another file under the name.
    EXPECT_EQ(Contents(folder + "/first.navmesh"), first);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no set order, hence the sort. An extra name here would be a
    // temporary file the tool left behind.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"first.navmesh", "rebake.navmesh", "rebake.scene.json"}));
}

TEST(NavBakeTool, ABakeThatWouldLandOnTheSceneOrOnAFifoIsRefused) {
    const std::string folder = TestTempDir() + "/bake-targets";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string objects = R"({"objects": [{"id": 1, "name": "Ground", "components": [
        {"type": "NavMeshSurface", "shape": "Plane", "size": [30, 1, 30]}]}]})";
    // "odd.navmesh" bakes to "odd.navmesh": itself.
    const std::string odd = folder + "/odd.navmesh";
    std::ofstream(odd) << objects;
    ProgramResult result = RunFerrisPark({"tool", "bake-nav", odd});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("the bake would be written over the scene itself"), std::string::npos)
        << result.err;
    // The refusal must come before the scene is opened for writing, which would already have
    // emptied it.
    EXPECT_EQ(Contents(odd), objects);
    const std::string scene = folder + "/piped.scene.json";
    std::ofstream(scene) << objects;
    const std::string bake = engine::NavMeshBakeFile::PathFor(scene);
    // Opening a FIFO for writing waits until somebody reads from it, so the tool has to look at
    // the kind of file first or it would hang here.
    ASSERT_EQ(mkfifo(bake.c_str(), 0600), 0);
    result = RunFerrisPark({"tool", "bake-nav", scene});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(bake + ": cannot be written: a FIFO, not a regular file"), std::string::npos)
        << result.err;
    // A rename over the path would have put a regular file in the FIFO's place.
    EXPECT_TRUE(std::filesystem::is_fifo(bake));
}
}  // namespace
