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
    bool Issued(MeshId id) const { return id.cache == _serial && id.index < _meshes.size(); }
    // For a handle this cache issued: the description it was built from, and the radius of the
    // sphere about the mesh's origin that holds all of it, in the mesh's own units.
    MeshId IdAt(std::uint32_t index) const { return {_serial, index}; }
    const MeshDesc& Desc(MeshId id) const { return _descs[id.index]; }
    float BoundingRadius(MeshId id) const { return _radii[id.index]; }
    size_t Count() const { return _meshes.size(); }

private:
    std::uint32_t _serial;
    std::unordered_map<MeshDesc, MeshId, MeshDescHash> _ids;
    std::vector<GpuMesh> _meshes;  // indexed by MeshId::index, as are the two below
    std::vector<MeshDesc> _descs;
    std::vector<float> _radii;
};

}  // namespace engine
