/*
 * Reads the shipped scene as JSON and writes edited copies, pairing each with the shipped navmesh
 * under the same base name.
 */
#include "support/ShippedSceneCopy.h"

#include <filesystem>
#include <fstream>

#include "support/TestTempDir.h"

nlohmann::json ReadShippedScene() {
    std::ifstream in(FERRIS_ASSET_DIR "/scenes/Main.scene.json");
    return nlohmann::json::parse(in);
}

std::string WriteBesideShippedBake(const nlohmann::json& scene, const std::string& name) {
    const std::string path = TestTempDir() + "/" + name + ".scene.json";
    // The temporary stream closes with this statement, so the file is complete before its path is
    // returned.
    std::ofstream(path) << scene.dump();
    std::filesystem::copy_file(FERRIS_ASSET_DIR "/scenes/Main.navmesh",
                               TestTempDir() + "/" + name + ".navmesh",
                               std::filesystem::copy_options::overwrite_existing);
    return path;
}
