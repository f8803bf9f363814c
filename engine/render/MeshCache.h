#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/GpuMesh.h"
#include "engine/render/MeshDesc.h"
#include "engine/render/MeshId.h"

namespace engine {

struct MeshDescHash {
    size_t operator()(const MeshDesc& desc) const;
};

// One GPU mesh per distinct MeshDesc, built on first request and kept for the cache's life, so
// every object drawn with the same description shares a mesh and can be instanced together.
class MeshCache {
public:
    MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    MeshId Get(const MeshDesc& desc);
    // Null for a handle this cache did not issue.
    const GpuMesh* Find(MeshId id) const;
    size_t Count() const { return _meshes.size(); }

private:
    std::uint32_t _serial;
    std::unordered_map<MeshDesc, MeshId, MeshDescHash> _ids;
    std::vector<GpuMesh> _meshes;  // indexed by MeshId::index
};

}  // namespace engine
