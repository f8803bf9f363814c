/*
 * Packs a mesh's single Detour tile behind a fixed 48-byte header and turns such bytes back into a
 * mesh. Reading goes from cheap to costly: length, header fields, checksum over the tile, then a
 * check of the tile's structure. Memory for Detour is allocated only once all of these pass, and
 * ownership of it moves to NavMesh::FromDetourData. The header's source hash and agent shape are
 * handed to the new mesh, so serializing it again writes the same ones.
 */
#include "engine/nav/NavMeshSerializer.h"

#include <DetourAlloc.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/nav/DetourTileCheck.h"
#include "engine/nav/Fnv1a.h"

namespace engine {
namespace {

constexpr std::uint32_t Magic = 0x564e5046;  // "FPNV" read as little-endian bytes
constexpr std::uint32_t FormatVersion = 1;

// Copied to and from the bytes as it lies in memory, so changing the order, type or number of
// fields changes the format and needs a new FormatVersion. Four 32-bit fields put the 64-bit
// hashes at offset 16; three floats and `reserved` then fill bytes 32 to 47, leaving no padding
// with undefined content.
struct Header {
    std::uint32_t magic;
    std::uint32_t formatVersion;
    std::uint32_t detourVersion;
    std::uint32_t payloadSize;
    std::uint64_t sourceHash;
    std::uint64_t payloadHash;
    float agentRadius;
    float agentHeight;
    float agentMaxClimb;
    std::uint32_t reserved;
};
static_assert(sizeof(Header) == 48, "the header is written as raw bytes and must have no padding");

std::uint64_t PayloadHash(std::span<const std::uint8_t> payload) {
    Fnv1a hash;
    hash.Add(std::as_bytes(payload));
    return hash.Value();
}

// The magic comes first because the other fields mean nothing in a foreign file. `payloadBytes` is
// what really follows the header: a 1048-byte input must claim a payload of exactly 1000. Without
// an `expected` hash, any source is accepted.
Status CheckHeader(const Header& h, std::size_t payloadBytes, std::optional<std::uint64_t> expected) {
    if (h.magic != Magic) return Status::Fail("navmesh bytes: not a baked navmesh");
    if (h.formatVersion != FormatVersion) {
        return Status::Fail("navmesh bytes: format version " + std::to_string(h.formatVersion) +
                            ", expected " + std::to_string(FormatVersion));
    }
    if (h.detourVersion != static_cast<std::uint32_t>(DT_NAVMESH_VERSION)) {
        return Status::Fail("navmesh bytes: Detour data version " + std::to_string(h.detourVersion) +
                            ", expected " + std::to_string(DT_NAVMESH_VERSION));
    }
    if (h.payloadSize != payloadBytes) return Status::Fail("navmesh bytes: truncated or padded");
    if (expected && *expected != h.sourceHash)
        return Status::Fail("navmesh bytes: stale, baked from other geometry");
    // The checksum covers the payload only, so these header floats need their own check. Zero
    // passes; NaN, infinity and negative values do not.
    for (float length : {h.agentRadius, h.agentHeight, h.agentMaxClimb})
        if (!std::isfinite(length) || length < 0.0f)
            return Status::Fail("navmesh bytes: agent size not a non-negative number");
    return Status::Ok();
}

}  // namespace

std::vector<std::uint8_t> NavMeshSerializer::Serialize(const NavMesh& mesh) {
    const dtMeshTile& tile = mesh.Tile();
    const std::span<const std::uint8_t> payload(tile.data, static_cast<std::size_t>(tile.dataSize));
    const NavMeshAgentShape shape = mesh.AgentShape();
    const Header header{Magic,
                        FormatVersion,
                        static_cast<std::uint32_t>(DT_NAVMESH_VERSION),
                        static_cast<std::uint32_t>(payload.size()),
                        mesh.SourceHash(),
                        PayloadHash(payload),
                        shape.radius,
                        shape.height,
                        shape.maxClimb,
                        0};
    std::vector<std::uint8_t> bytes(sizeof(Header) + payload.size());
    std::memcpy(bytes.data(), &header, sizeof(Header));
    std::memcpy(bytes.data() + sizeof(Header), payload.data(), payload.size());
    return bytes;
}

NavMeshResult NavMeshSerializer::Deserialize(std::span<const std::uint8_t> bytes,
                                             std::optional<std::uint64_t> expectedSourceHash) {
    if (bytes.size() < sizeof(Header)) return Status::Fail("navmesh bytes: too short for a header");
    Header header;
    // Copied rather than cast, since the span may start at an address not aligned for the 64-bit
    // fields.
    std::memcpy(&header, bytes.data(), sizeof(Header));
    const std::span<const std::uint8_t> payload = bytes.subspan(sizeof(Header));
    if (Status fits = CheckHeader(header, payload.size(), expectedSourceHash); !fits) return fits;
    if (PayloadHash(payload) != header.payloadHash) return Status::Fail("navmesh bytes: checksum mismatch");
    // The checksum only finds accidents: a tile edited on purpose and summed again is checked too.
    if (const Status tile = DetourTileCheck::Check(payload); !tile)
        return Status::Fail("navmesh bytes: Detour tile refused, " + tile.Error());

    // Must come from dtAlloc, because FromDetourData releases it with dtFree or hands it to
    // Detour, even when it fails. Nothing here may free it after that call.
    auto* data = static_cast<unsigned char*>(dtAlloc(payload.size(), DT_ALLOC_PERM));
    if (data == nullptr) return Status::Fail("navmesh bytes: out of memory");
    std::memcpy(data, payload.data(), payload.size());
    const NavMeshAgentShape shape{header.agentRadius, header.agentHeight, header.agentMaxClimb};
    return NavMesh::FromDetourData(data, static_cast<int>(payload.size()), shape, header.sourceHash);
}

}  // namespace engine
