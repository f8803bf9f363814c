#include "engine/nav/NavMeshBakeFile.h"

#include <filesystem>

#include "engine/core/RegularFile.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSerializer.h"

namespace engine {

std::string NavMeshBakeFile::PathFor(const std::string& scenePath) {
    std::filesystem::path path(scenePath);
    // "Main.scene.json" has the stem "Main.scene"; its own stem is the scene's name.
    const std::string name = path.stem().stem().string();
    return (path.parent_path() / (name + ".navmesh")).string();
}

Result<std::vector<std::uint8_t>> NavMeshBakeFile::Read(const std::string& path) {
    const Result<std::string> text = ReadRegularFile(path);
    if (!text) return text.ToStatus();
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

Status NavMeshBakeFile::Write(const std::string& path, const NavMesh& mesh, DurableFile::WriteCall write) {
    const std::vector<std::uint8_t> bytes = NavMeshSerializer::Serialize(mesh);
    // Replaced whole, so a kill or a full disk mid-write keeps the old bake.
    return WriteFileDurably(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                            write);
}

}  // namespace engine
