#pragma once

#include <DetourNavMesh.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <vector>

#include "engine/nav/Fnv1a.h"

// Edits the Detour tile inside a bake the way an attacker would: the change, then the bake's
// checksum summed again so that only the tile's own structure can give the edit away.
namespace navtest {

// NavMeshSerializer's header: the payload's size sits at byte 12 of its 48 bytes, its checksum at 24.
inline constexpr std::size_t BakeHeaderSize = 48;
inline constexpr std::size_t BakePayloadSizeOffset = 12;
inline constexpr std::size_t BakeChecksumOffset = 24;

inline dtMeshHeader TileHeaderOf(const std::vector<std::uint8_t>& bake) {
    dtMeshHeader header;
    std::memcpy(&header, bake.data() + BakeHeaderSize, sizeof(header));
    return header;
}

inline void WriteTileHeader(std::vector<std::uint8_t>& bake, const dtMeshHeader& header) {
    std::memcpy(bake.data() + BakeHeaderSize, &header, sizeof(header));
}

// Writes the payload's size and checksum again after an edit.
inline void Reseal(std::vector<std::uint8_t>& bake) {
    const auto payloadSize = static_cast<std::uint32_t>(bake.size() - BakeHeaderSize);
    std::memcpy(bake.data() + BakePayloadSizeOffset, &payloadSize, sizeof(payloadSize));
    engine::Fnv1a hash;
    hash.Add(std::as_bytes(std::span(bake).subspan(BakeHeaderSize)));
    const std::uint64_t sum = hash.Value();
    std::memcpy(bake.data() + BakeChecksumOffset, &sum, sizeof(sum));
}

// The edit that once corrupted the heap at launch: one more polygon than the tile holds.
inline void RaisePolygonCount(std::vector<std::uint8_t>& bake) {
    dtMeshHeader header = TileHeaderOf(bake);
    header.polyCount += 1;
    WriteTileHeader(bake, header);
    Reseal(bake);
}

}  // namespace navtest
