/*
 * Decides whether a block of bytes has the form of a single Detour navigation mesh tile. The
 * header is copied out and checked first, because its counts fix the section offsets that the
 * later reads use; then come the vertices, the polygons with their detail meshes, and the bounding
 * volume tree. The helpers that return a string give an empty one for success or a one-line
 * reason, and the first reason found ends the checking and becomes the failed Status.
 */
#include "engine/nav/DetourTileCheck.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Detour rounds every section of the tile up to four bytes.
std::int64_t Align4(std::int64_t bytes) {
    // Adding 3 and clearing the low two bits rounds up: 13 becomes 16, 12 stays 12.
    return (bytes + 3) & ~std::int64_t{3};
}

// The sections of a tile in the order Detour lays them out, as byte offsets into the tile.
struct Layout {
    std::int64_t verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMesh, end;
};

// Works in 64 bits, so even the largest header counts cannot overflow the sums and it can run on a
// header that has not been accepted. 12 is the size of three floats, 4 the bytes of one detail
// triangle.
Layout LayoutOf(const dtMeshHeader& h) {
    Layout at{};
    at.verts = Align4(sizeof(dtMeshHeader));
    at.polys = at.verts + Align4(std::int64_t{12} * h.vertCount);
    at.links = at.polys + Align4(std::int64_t{sizeof(dtPoly)} * h.polyCount);
    at.detailMeshes = at.links + Align4(std::int64_t{sizeof(dtLink)} * h.maxLinkCount);
    at.detailVerts = at.detailMeshes + Align4(std::int64_t{sizeof(dtPolyDetail)} * h.detailMeshCount);
    at.detailTris = at.detailVerts + Align4(std::int64_t{12} * h.detailVertCount);
    at.bvTree = at.detailTris + Align4(std::int64_t{4} * h.detailTriCount);
    at.offMesh = at.bvTree + Align4(std::int64_t{sizeof(dtBVNode)} * h.bvNodeCount);
    at.end = at.offMesh + Align4(std::int64_t{sizeof(dtOffMeshConnection)} * h.offMeshConCount);
    return at;
}

// Tile bytes need not be aligned for Detour's structs here, so they are copied out.
template <typename T>
T Read(std::span<const std::uint8_t> tile, std::int64_t offset) {
    T value;
    std::memcpy(&value, tile.data() + offset, sizeof(T));
    return value;
}

bool Finite(std::span<const float> values) {
    for (float value : values)
        if (!std::isfinite(value)) return false;
    return true;
}

bool FiniteFloats(std::span<const std::uint8_t> tile, std::int64_t offset, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i)
        if (!std::isfinite(Read<float>(tile, offset + 4 * i))) return false;
    return true;
}

std::string CheckHeader(const dtMeshHeader& h, std::size_t size) {
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
        return "not a Detour tile of this version";
    if (h.x != 0 || h.y != 0 || h.layer != 0) return "not the single tile at the grid's origin";
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // Comes before the size comparison, where a negative count could cancel out another section's
    // excess.
    for (int count : counts)
        if (count < 0) return "negative count";
    if (h.polyCount == 0 || h.vertCount < 3) return "no polygons or fewer than three vertices";
    // Detour's polygon references keep 10 bits for the salt of a one-tile mesh.
    if (h.polyCount > (1 << 22)) return "more polygons than Detour can number";
    if (h.maxLinkCount == 0) return "no room for links";
    // The sections must end exactly at the tile's size; the later section reads rely on this to
    // stay inside the bytes.
    if (LayoutOf(h).end != static_cast<std::int64_t>(size)) return "counts do not fill the tile's bytes";
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) return "off-mesh links";
    // CheckPolygons reads detail mesh i for polygon i, so there must be one for each.
    if (h.detailMeshCount != h.polyCount) return "detail mesh count differs from polygon count";
    const float walker[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb};
    if (!Finite(walker) || h.walkableHeight < 0.0f || h.walkableRadius < 0.0f || h.walkableClimb < 0.0f)
        return "walker size not a non-negative number";
    const float bounds[] = {h.bmin[0], h.bmin[1], h.bmin[2],      h.bmax[0],
                            h.bmax[1], h.bmax[2], h.bvQuantFactor};
    // A flat mesh may have equal lower and upper Y, but X and Z need some extent.
    if (!Finite(bounds) || !(h.bmin[0] < h.bmax[0]) || !(h.bmin[1] <= h.bmax[1]) || !(h.bmin[2] < h.bmax[2]))
        return "bounds empty or not numbers";
    if (!(h.bvQuantFactor > 0.0f)) return "tree quantisation factor not positive";
    return "";
}

std::string CheckPolygon(const dtPoly& poly, const dtMeshHeader& h) {
    if (poly.getType() != DT_POLYTYPE_GROUND) return "polygon of another type than ground";
    if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON)
        return "polygon corner count out of range";
    for (int j = 0; j < poly.vertCount; ++j) {
        if (poly.verts[j] >= h.vertCount) return "polygon vertex index out of range";
        // Zero is a wall, the external-link bit marks an edge to another tile, else polygon index + 1.
        const unsigned neighbour = poly.neis[j];
        // With 10 polygons, 10 names the last one (index 9) and 11 is refused.
        if ((neighbour & DT_EXT_LINK) == 0 && neighbour > static_cast<unsigned>(h.polyCount))
            return "polygon neighbour index out of range";
    }
    return "";
}

std::string CheckDetail(const dtPolyDetail& detail, const dtPoly& poly, std::span<const std::uint8_t> tile,
                        const dtMeshHeader& h, std::int64_t trisAt) {
    // Widened before adding: in 32 bits a base of 4294967295 plus 1 would wrap to 0 and pass.
    if (std::int64_t{detail.vertBase} + detail.vertCount > h.detailVertCount)
        return "detail vertices out of range";
    if (std::int64_t{detail.triBase} + detail.triCount > h.detailTriCount)
        return "detail triangles out of range";
    // A corner below the polygon's own corner count is one of them, the rest index its detail vertices.
    const int corners = poly.vertCount + detail.vertCount;
    // The triangle range was checked above, so these reads stay within the detail triangles. With
    // 4 polygon corners and 2 detail vertices, corner values 0 to 5 are accepted; the fourth byte
    // of each triangle is not a corner and is left out.
    for (int t = 0; t < detail.triCount; ++t) {
        const std::int64_t at = trisAt + 4 * (std::int64_t{detail.triBase} + t);
        for (int k = 0; k < 3; ++k)
            if (tile[static_cast<std::size_t>(at + k)] >= corners)
                return "detail triangle corner out of range";
    }
    return "";
}

std::string CheckPolygons(std::span<const std::uint8_t> tile, const dtMeshHeader& h, const Layout& at) {
    for (int i = 0; i < h.polyCount; ++i) {
        const auto poly = Read<dtPoly>(tile, at.polys + std::int64_t{sizeof(dtPoly)} * i);
        // Goes first, since CheckDetail builds on the polygon's corner count.
        if (std::string error = CheckPolygon(poly, h); !error.empty()) return error;
        const auto detail =
            Read<dtPolyDetail>(tile, at.detailMeshes + std::int64_t{sizeof(dtPolyDetail)} * i);
        if (std::string error = CheckDetail(detail, poly, tile, h, at.detailTris); !error.empty())
            return error;
    }
    return "";
}

// A leaf names a polygon; an inner node's escape index skips its subtree and must land inside the
// tree or just past its end, where the walk stops.
std::string CheckTree(std::span<const std::uint8_t> tile, const dtMeshHeader& h, const Layout& at) {
    for (int n = 0; n < h.bvNodeCount; ++n) {
        const auto node = Read<dtBVNode>(tile, at.bvTree + std::int64_t{sizeof(dtBVNode)} * n);
        // Zero counts as a leaf, for polygon 0.
        if (node.i >= 0 && node.i >= h.polyCount) return "tree leaf polygon out of range";
        // Node 3 of 10 may escape by 7, to just past the end, but not by 8. Widening before the
        // negation keeps the smallest int from overflowing.
        if (node.i < 0 && -std::int64_t{node.i} > h.bvNodeCount - n) return "tree escape index out of range";
    }
    return "";
}

}  // namespace

Status DetourTileCheck::Check(std::span<const std::uint8_t> tile) {
    // Copying the header out below needs at least this many bytes.
    if (tile.size() < sizeof(dtMeshHeader)) return Status::Fail("too short for a header");
    const auto h = Read<dtMeshHeader>(tile, 0);
    std::string error = CheckHeader(h, tile.size());
    // Used only while there is no error, so offsets from a refused header are never read through.
    const Layout at = LayoutOf(h);
    if (error.empty() && !FiniteFloats(tile, at.verts, std::int64_t{3} * h.vertCount))
        error = "vertex not a number";
    if (error.empty() && !FiniteFloats(tile, at.detailVerts, std::int64_t{3} * h.detailVertCount))
        error = "detail vertex not a number";
    if (error.empty()) error = CheckPolygons(tile, h, at);
    if (error.empty()) error = CheckTree(tile, h, at);
    return error.empty() ? Status::Ok() : Status::Fail(error);
}

}  // namespace engine
