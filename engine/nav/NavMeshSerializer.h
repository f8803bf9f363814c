#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace engine {

// Bakes a NavMesh to bytes and reads it back. The bytes carry a format version, the Detour data
// version, a checksum of the Detour data and the hash of the input the mesh was built from, so a
// corrupt, foreign or stale bake is refused instead of loaded. Bytes are in the writing machine's
// byte order (Detour's own data is too).
class NavMeshSerializer {
public:
    static std::vector<std::uint8_t> Serialize(const NavMesh& mesh);
    // With `expectedSourceHash` (NavMeshBuilder::InputHash of the current input) a mesh baked from
    // other input is refused as stale.
    static NavMeshResult Deserialize(std::span<const std::uint8_t> bytes,
                                     std::optional<std::uint64_t> expectedSourceHash = std::nullopt);
};

}  // namespace engine
