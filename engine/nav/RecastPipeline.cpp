/*
 * Turns walkable triangles and obstacle boxes into one Detour tile through a fixed chain of steps
 * that share a Stages object. Input is checked first, then the ground becomes voxels, obstacles
 * are cut out, the rest is shrunk by the agent radius, and polygons are traced and packed. Each
 * step reads what the one before left in Stages, so the order cannot change. The first failure
 * ends the run with a message, and Recast's intermediate objects free themselves on every path.
 */
#include "engine/nav/RecastPipeline.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// Every walkable polygon gets this flag: Detour's default filter skips polygons without flags.
constexpr unsigned short WalkFlag = 1;

// Recast's objects must go back through its own free functions, not delete. The overloads let one
// deleter type serve every RecastPtr.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// What outlives a single step. The compact heightfield is still needed when the detail mesh
// samples its heights, so it stays until the run ends; the solid heightfield and the contours are
// local to their steps.
struct Stages {
    // False turns off Recast's logging and timers.
    rcContext context{false};
    rcConfig config{};
    RecastPtr<rcCompactHeightfield> compact;
    RecastPtr<rcPolyMesh> polyMesh;
    RecastPtr<rcPolyMeshDetail> detail;
};

// Recast allocates every column of the grid up front, so ground much larger than a park, or out
// where floats run out, would take all memory before anything fails.
constexpr float MaxCellsPerSide = 4096.0f;

// Bounds every vertex, including any that no triangle uses, and compares the sides with the cell
// size. CheckInput calls it last because it divides by a cell size already known to be positive.
Status CheckExtent(const NavMeshSettings& s, const NavGeometry& geometry) {
    glm::vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (size_t i = 0; i + 2 < geometry.vertices.size(); i += 3) {
        glm::vec3 vertex(geometry.vertices[i], geometry.vertices[i + 1], geometry.vertices[i + 2]);
        if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y) || !std::isfinite(vertex.z))
            return Status::Fail("navmesh: the walkable ground is not at a finite place");
        low = glm::min(low, vertex);
        high = glm::max(high, vertex);
    }
    // Recast crashes on a grid without cells, and its int grid size overflows on a huge one.
    if (!(std::min(high.x - low.x, high.z - low.z) >= s.cellSize))
        return Status::Fail("navmesh: the walkable ground has no width or no depth");
    // The longer side decides: with 0.25 cells, 1000 units make 4000 cells and pass, while 1100
    // make 4400 and are refused.
    const float cells = std::max(high.x - low.x, high.z - low.z) / s.cellSize;
    if (!(cells <= MaxCellsPerSide))
        return Status::Fail("navmesh: the walkable ground is more than " +
                            std::to_string(static_cast<int>(MaxCellsPerSide)) + " cells across");
    return Status::Ok();
}

// The comparisons are written as !(a > b) so that a NaN setting fails them too.
Status CheckInput(const NavMeshSettings& s, const NavGeometry& geometry) {
    if (!(s.cellSize > 0.0f && s.cellHeight > 0.0f))
        return Status::Fail("navmesh: cell size and height must be > 0");
    if (!(s.agentHeight >= 3.0f * s.cellHeight))
        return Status::Fail("navmesh: agent height must be >= 3 cell heights");
    if (!(s.agentRadius >= 0.0f && s.agentMaxClimb >= 0.0f))
        return Status::Fail("navmesh: negative agent size");
    if (geometry.triangles.empty()) return Status::Fail("navmesh: no walkable ground was added");
    const int vertexCount = static_cast<int>(geometry.vertices.size() / 3);
    // Recast reads vertices through these indices without checking them, so a bad one would read
    // outside the array.
    for (int index : geometry.triangles) {
        if (index < 0 || index >= vertexCount) return Status::Fail("navmesh: triangle index out of range");
    }
    return CheckExtent(s, geometry);
}

// Converts world units to cells. Height and radius round up and climb rounds down, so rounding
// never lets the agent through a tighter gap or up a higher step than its settings allow. A radius
// of 0.5 with 0.3 cells gives 1.67, so 2 cells.
rcConfig MakeConfig(const NavMeshSettings& s, const NavGeometry& geometry) {
    rcConfig c{};
    c.cs = s.cellSize;
    c.ch = s.cellHeight;
    c.walkableSlopeAngle = s.agentMaxSlope;
    c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
    // A length under one cell becomes 0, which tells Recast not to split long edges.
    c.maxEdgeLen = static_cast<int>(s.maxEdgeLength / c.cs);
    c.maxSimplificationError = s.maxEdgeError / c.cs;
    // Areas divide by the cell's area, not its side: 2 square units with 0.5 cells are 8 cells.
    c.minRegionArea = static_cast<int>(s.minRegionArea / (c.cs * c.cs));
    c.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (c.cs * c.cs));
    c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    c.detailSampleDist = s.detailSampleDistance < 0.9f * c.cs ? 0.0f : s.detailSampleDistance;
    c.detailSampleMaxError = s.detailSampleMaxError;
    rcCalcBounds(geometry.vertices.data(), static_cast<int>(geometry.vertices.size() / 3), c.bmin, c.bmax);
    // Recast rounds a surface up to the top of its voxel. Starting the grid half a voxel low puts
    // surfaces at voxel multiples in mid-voxel, so they round up by exactly half a voxel, which
    // PackDetourData takes off again: flat ground comes out at its true height.
    c.bmin[1] -= 0.5f * c.ch;
    rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);
    return c;
}

// Leaves the open space above the ground in st.compact; the solid heightfield is dropped on
// return.
bool Voxelise(Stages& st, const NavGeometry& geometry) {
    rcConfig& c = st.config;
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&st.context, *solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) {
        return false;
    }
    const float* vertices = geometry.vertices.data();
    const int vertexCount = static_cast<int>(geometry.vertices.size() / 3);
    const int* triangles = geometry.triangles.data();
    const int triangleCount = static_cast<int>(geometry.triangles.size() / 3);
    // Recast marks only the triangles that are flat enough, so the rest must start as unwalkable.
    // Those are still rasterized and so still block the space they fill.
    std::vector<unsigned char> areas(triangleCount, RC_NULL_AREA);
    rcMarkWalkableTriangles(&st.context, c.walkableSlopeAngle, vertices, vertexCount, triangles,
                            triangleCount, areas.data());
    if (!rcRasterizeTriangles(&st.context, vertices, vertexCount, triangles, areas.data(), triangleCount,
                              *solid, c.walkableClimb)) {
        return false;
    }
    // This filter makes low steps walkable again, so it has to come before the two that remove
    // ledges and spans with too little headroom; run later, it could undo their work.
    rcFilterLowHangingWalkableObstacles(&st.context, c.walkableClimb, *solid);
    rcFilterLedgeSpans(&st.context, c.walkableHeight, c.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&st.context, c.walkableHeight, *solid);
    st.compact.reset(rcAllocCompactHeightfield());
    return st.compact &&
           rcBuildCompactHeightfield(&st.context, c.walkableHeight, c.walkableClimb, *solid, *st.compact);
}

// The convex hull of the box's corners seen from above (x, z), as Recast polygon vertices.
std::vector<float> Footprint(const NavBox& box) {
    std::array<glm::vec3, 8> corners = box.Corners();
    // Sorting by x, then z, lets the hull be built in two sweeps: one chain left to right, the
    // other back.
    std::sort(corners.begin(), corners.end(),
              [](glm::vec3 a, glm::vec3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    auto cross = [](glm::vec3 o, glm::vec3 a, glm::vec3 b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    // The sweeps push at most 8 and 7 points, so 16 slots are enough.
    std::vector<glm::vec3> hull(16);
    size_t k = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], corners[i]) <= 0.0f) --k;
        hull[k++] = corners[i];
    }
    // The limit of k + 1 keeps the return sweep from popping points of the first chain.
    for (size_t i = corners.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], corners[i]) <= 0.0f) --k;
        hull[k++] = corners[i];
    }
    std::vector<float> vertices;
    // The last hull point repeats the first and is left out. An upright box has 8 corners but 4
    // distinct ones from above; the doubles give a zero cross product and drop out, leaving 12
    // floats.
    for (size_t i = 0; i + 1 < k; ++i) vertices.insert(vertices.end(), {hull[i].x, 0.0f, hull[i].z});
    return vertices;
}

// Runs before erosion, so that the agent radius is also kept clear around each obstacle.
void CutObstacles(Stages& st, const NavGeometry& geometry) {
    // Ground a little below an obstacle's bottom is still cut: boxes are set on the ground by eye.
    const float reachBelow = st.config.walkableClimb * st.config.ch + st.config.ch;
    for (const NavBox& box : geometry.obstacles) {
        const std::vector<float> footprint = Footprint(box);
        // Fewer than three corners means the box has no area seen from above, so there is nothing
        // to cut.
        if (footprint.size() < 9) continue;
        float low = box.center.y, high = box.center.y;
        for (glm::vec3 corner : box.Corners()) {
            low = std::min(low, corner.y);
            high = std::max(high, corner.y);
        }
        // Only ground within this height range is cut, so a floor passing well above or below the
        // box stays walkable. With a climb of 2 cells of 0.2, the range starts 0.6 under the box.
        rcMarkConvexPolyArea(&st.context, footprint.data(), static_cast<int>(footprint.size() / 3),
                             low - reachBelow, high, RC_NULL_AREA, *st.compact);
    }
}

// Regions grow from the distance field, contours outline the regions, and polygons fill the
// contours, so each call needs the one before. The border size is 0 because a single tile has no
// neighbours to overlap.
bool BuildPolygons(Stages& st) {
    rcConfig& c = st.config;
    rcCompactHeightfield& chf = *st.compact;
    if (!rcBuildDistanceField(&st.context, chf)) return false;
    if (!rcBuildRegions(&st.context, chf, 0, c.minRegionArea, c.mergeRegionArea)) return false;
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&st.context, chf, c.maxSimplificationError, c.maxEdgeLen, *contours)) {
        return false;
    }
    st.polyMesh.reset(rcAllocPolyMesh());
    if (!st.polyMesh || !rcBuildPolyMesh(&st.context, *contours, c.maxVertsPerPoly, *st.polyMesh))
        return false;
    st.detail.reset(rcAllocPolyMeshDetail());
    return st.detail && rcBuildPolyMeshDetail(&st.context, *st.polyMesh, chf, c.detailSampleDist,
                                              c.detailSampleMaxError, *st.detail);
}

// Takes off the half voxel that MakeConfig's lowered grid adds, then hands the arrays to Detour,
// which copies them into its own block.
Result<RecastPipeline::Output> PackDetourData(Stages& st, const NavMeshSettings& s) {
    rcPolyMesh& mesh = *st.polyMesh;
    rcPolyMeshDetail& detail = *st.detail;
    for (int i = 0; i < mesh.npolys; ++i) mesh.flags[i] = mesh.areas[i] == RC_WALKABLE_AREA ? WalkFlag : 0;
    const float halfCell = 0.5f * st.config.ch;
    // Detail vertices are in world units, so each is lowered itself. Polygon vertices are cell
    // counts from the mesh origin, so for them the origin is lowered further down.
    for (int i = 0; i < detail.nverts; ++i) detail.verts[i * 3 + 1] -= halfCell;

    dtNavMeshCreateParams params{};
    params.verts = mesh.verts;
    params.vertCount = mesh.nverts;
    params.polys = mesh.polys;
    params.polyAreas = mesh.areas;
    params.polyFlags = mesh.flags;
    params.polyCount = mesh.npolys;
    params.nvp = mesh.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, mesh.bmin);
    rcVcopy(params.bmax, mesh.bmax);
    // With 0.2 cells and flat ground at 0, the grid starts at -0.1 and the surface is stored as 1
    // cell, which reads as 0.1; an origin of -0.2 brings it back to 0.
    params.bmin[1] -= halfCell;
    params.bmax[1] -= halfCell;
    params.cs = st.config.cs;
    params.ch = st.config.ch;
    params.buildBvTree = true;

    RecastPipeline::Output out;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size))
        return Status::Fail("navmesh: Detour could not pack the mesh");
    return out;
}

}  // namespace

Result<RecastPipeline::Output> RecastPipeline::Run(const NavMeshSettings& settings,
                                                   const NavGeometry& geometry) {
    if (Status input = CheckInput(settings, geometry); !input) return input;
    Stages st;
    st.config = MakeConfig(settings, geometry);
    if (!Voxelise(st, geometry)) return Status::Fail("navmesh: Recast could not voxelise the ground");
    CutObstacles(st, geometry);
    if (!rcErodeWalkableArea(&st.context, st.config.walkableRadius, *st.compact)) {
        return Status::Fail("navmesh: Recast could not erode the walkable area");
    }
    if (!BuildPolygons(st)) return Status::Fail("navmesh: Recast could not build polygons");
    // Detour refuses a mesh without polygons, so this case is caught here, where the message can
    // give the likely cause.
    if (st.polyMesh->npolys == 0) {
        return Status::Fail("navmesh: nothing walkable is left once obstacles and the agent radius are cut");
    }
    return PackDetourData(st, settings);
}

}  // namespace engine
