#include "engine/nav/NavMeshBakeFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSerializer.h"

namespace engine {

std::string NavMeshBakeFile::PathFor(const std::string& scenePath) {
    std::filesystem::path path(scenePath);
    // "Main.scene.json" has the stem "Main.scene"; its own stem is the scene's name.
    const std::string name = path.stem().stem().string();
    return (path.parent_path() / (name + ".navmesh")).string();
}

std::optional<std::vector<std::uint8_t>> NavMeshBakeFile::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::string NavMeshBakeFile::Write(const std::string& path, const NavMesh& mesh) {
    const std::vector<std::uint8_t> bytes = NavMeshSerializer::Serialize(mesh);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return path + ": cannot be written";
    return "";
}

}  // namespace engine
