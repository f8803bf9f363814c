#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace engine {
namespace {
// Nearest-point searches need no path nodes; Detour still wants a pool.
constexpr int QueryNodeCount = 64;
}  // namespace

void NavMesh::DetourDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}
void NavMesh::DetourDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

NavMesh::NavMesh(NavMeshAgentShape shape, std::uint64_t sourceHash)
    : _shape(shape), _sourceHash(sourceHash) {}

NavMesh::~NavMesh() = default;

NavMeshResult NavMesh::FromDetourData(unsigned char* data, int size, NavMeshAgentShape shape,
                                      std::uint64_t sourceHash) {
    if (data == nullptr || size <= 0) {
        dtFree(data);
        return Status::Fail("navmesh: no Detour data");
    }
    std::shared_ptr<NavMesh> mesh(new NavMesh(shape, sourceHash));
    mesh->_mesh.reset(dtAllocNavMesh());
    // On failure Detour has not taken the data, so it is still ours to free.
    if (!mesh->_mesh || dtStatusFailed(mesh->_mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return Status::Fail("navmesh: Detour rejected the tile data");
    }
    mesh->_query.reset(dtAllocNavMeshQuery());
    if (!mesh->_query || dtStatusFailed(mesh->_query->init(mesh->_mesh.get(), QueryNodeCount))) {
        return Status::Fail("navmesh: could not create a Detour query");
    }
    return mesh;
}

const dtMeshTile& NavMesh::Tile() const {
    // The const overload: Detour keeps the mutable one private.
    return *static_cast<const dtNavMesh&>(*_mesh).getTile(0);
}

int NavMesh::PolygonCount() const {
    const dtMeshTile& tile = Tile();
    return tile.header != nullptr ? tile.header->polyCount : 0;
}

glm::vec3 NavMesh::BoundsMin() const {
    const float* b = Tile().header->bmin;
    return {b[0], b[1], b[2]};
}

glm::vec3 NavMesh::BoundsMax() const {
    const float* b = Tile().header->bmax;
    return {b[0], b[1], b[2]};
}

std::optional<NavMeshPoint> NavMesh::FindNearestWithin(glm::vec3 point, glm::vec3 halfExtents) const {
    dtQueryFilter filter;
    NavMeshPoint nearest;
    const dtStatus status =
        _query->findNearestPoly(&point.x, &halfExtents.x, &filter, &nearest.polygon, &nearest.position.x);
    if (dtStatusFailed(status) || nearest.polygon == 0) return std::nullopt;
    return nearest;
}

std::optional<NavMeshPoint> NavMesh::FindNearest(glm::vec3 point) const {
    if (PolygonCount() == 0) return std::nullopt;
    // Every polygon lies within `reach` of the point, so the growing search ends.
    const glm::vec3 farCorner = glm::max(glm::abs(point - BoundsMin()), glm::abs(point - BoundsMax()));
    const float reach = glm::length(farCorner);
    const glm::vec3 size = BoundsMax() - BoundsMin();
    if (!(reach <= MaxReachInMeshSizes * std::max({size.x, size.z, 1.0f}))) return std::nullopt;
    float extent = std::max(2.0f * _shape.radius, 1.0f);
    for (;;) {
        const glm::vec3 box{extent, std::max(extent, _shape.height), extent};
        if (std::optional<NavMeshPoint> hit = FindNearestWithin(point, box)) {
            const float distance = glm::distance(hit->position, point);
            if (distance <= extent) return hit;
            // The hit may sit in a corner of the box while a nearer polygon lies just outside it.
            std::optional<NavMeshPoint> exact = FindNearestWithin(point, glm::vec3(distance));
            return exact ? exact : hit;
        }
        if (extent >= reach) return std::nullopt;
        extent = std::min(extent * 4.0f, reach);
    }
}

std::optional<glm::vec3> NavMesh::NearestWalkablePoint(glm::vec3 point) const {
    std::optional<NavMeshPoint> nearest = FindNearest(point);
    if (!nearest) return std::nullopt;
    return nearest->position;
}

bool NavMesh::IsWalkable(glm::vec3 point, float verticalTolerance) const {
    if (PolygonCount() == 0) return false;
    const float sliver = 0.05f;
    std::optional<NavMeshPoint> hit = FindNearestWithin(point, {sliver, verticalTolerance, sliver});
    if (!hit) return false;
    // Off the polygons the nearest point moves sideways to an edge; over them it is straight down/up.
    const glm::vec2 sideways{hit->position.x - point.x, hit->position.z - point.z};
    return glm::length(sideways) < 1e-3f && std::abs(hit->position.y - point.y) <= verticalTolerance;
}

}  // namespace engine
