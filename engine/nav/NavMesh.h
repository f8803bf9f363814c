#pragma once

#include <DetourNavMesh.h>

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Status.h"

class dtNavMeshQuery;

namespace engine {

class NavMesh;

// The outcome of building or loading a mesh: a mesh, or a one-line reason why there is none.
using NavMeshResult = Result<std::shared_ptr<NavMesh>>;

// The walker the mesh was cut for; queries size their search boxes by it.
struct NavMeshAgentShape {
    float radius = 0.4f;
    float height = 2.0f;
    float maxClimb = 0.4f;
};

// A point on the walkable surface and the Detour polygon that holds it.
struct NavMeshPoint {
    glm::vec3 position{0.0f};
    dtPolyRef polygon = 0;
};

// A built Detour navigation mesh (one tile) with the queries that need no agent. Shared by the crowds
// that walk it: a crowd keeps its mesh alive.
class NavMesh {
public:
    // Takes ownership of Detour tile data allocated with dtAlloc (as dtCreateNavMeshData returns it),
    // also when it fails. sourceHash identifies the geometry and settings the data was built from.
    static NavMeshResult FromDetourData(unsigned char* data, int size, NavMeshAgentShape shape,
                                        std::uint64_t sourceHash);

    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;
    ~NavMesh();

    // Detour visits every tile place a search box covers, and this mesh is one tile as large as its
    // bounds, so a box thousands of meshes wide would take minutes over empty places.
    static constexpr float MaxReachInMeshSizes = 16.0f;

    // The walkable point nearest to `point` (3D distance), searched over the whole mesh; none when
    // the mesh has no polygons, or the point lies more than MaxReachInMeshSizes times the mesh's
    // width away (or is not finite): such a point is off the mesh.
    std::optional<NavMeshPoint> FindNearest(glm::vec3 point) const;
    std::optional<glm::vec3> NearestWalkablePoint(glm::vec3 point) const;
    // True when walkable ground lies straight below or above `point` within `verticalTolerance`.
    bool IsWalkable(glm::vec3 point, float verticalTolerance = 0.5f) const;

    int PolygonCount() const;
    NavMeshAgentShape AgentShape() const { return _shape; }
    std::uint64_t SourceHash() const { return _sourceHash; }
    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;

    // The Detour objects, for the crowd and for tools. Detour's crowd wants a mutable mesh; it does
    // not change it.
    dtNavMesh* DetourMesh() const { return _mesh.get(); }
    const dtMeshTile& Tile() const;

private:
    struct DetourDeleter {
        void operator()(dtNavMesh* mesh) const;
        void operator()(dtNavMeshQuery* query) const;
    };

    NavMesh(NavMeshAgentShape shape, std::uint64_t sourceHash);
    std::optional<NavMeshPoint> FindNearestWithin(glm::vec3 point, glm::vec3 halfExtents) const;

    std::unique_ptr<dtNavMesh, DetourDeleter> _mesh;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> _query;
    NavMeshAgentShape _shape;
    std::uint64_t _sourceHash = 0;
};

}  // namespace engine
