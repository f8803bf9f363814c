#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DurableFile.h"

namespace engine {

class NavMesh;

// Where a scene's baked navigation mesh lives and how it goes to and from disk: beside the scene
// file, "Main.scene.json" -> "Main.navmesh", as NavMeshSerializer bytes.
class NavMeshBakeFile {
public:
    static std::string PathFor(const std::string& scenePath);
    // Fails with why the file cannot be read: missing, unreadable, too large, not a regular file.
    static Result<std::vector<std::uint8_t>> Read(const std::string& path);
    // Durably (see DurableFile): empty on success, else one line saying why not.
    static Status Write(const std::string& path, const NavMesh& mesh, DurableFile::WriteCall write = nullptr);
};

}  // namespace engine
