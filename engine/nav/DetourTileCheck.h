#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/core/Status.h"

namespace engine {

// Detour trusts tile data: it lays its arrays out by the header's counts and follows every index
// it finds, so a bake that passes its checksum can still make it write outside the tile. This
// checks what Detour reads — the header, that the counts fill exactly the bytes there are, and
// every vertex, neighbour, detail and tree index — before Detour is given the bytes. It accepts
// the single tile without off-mesh links that this game bakes and refuses anything else.
class DetourTileCheck {
public:
    // Fine when Detour may load `tile`, else fails with a few words saying what is wrong.
    static Status Check(std::span<const std::uint8_t> tile);
};

}  // namespace engine
