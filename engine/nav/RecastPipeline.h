#pragma once

#include <string>

#include "engine/core/Status.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshSettings.h"

namespace engine {

// Voxelises nav geometry with Recast and packs the polygon mesh as Detour tile data (a single tile).
class RecastPipeline {
public:
    struct Output {
        // Allocated with dtAlloc; whoever takes it frees it (NavMesh::FromDetourData does).
        unsigned char* data = nullptr;
        int size = 0;
    };

    // The tile, or why Recast or Detour could not make one.
    static Result<Output> Run(const NavMeshSettings& settings, const NavGeometry& geometry);
};

}  // namespace engine
