/*
 * Hands out one mesh per distinct description. Get looks the description up and on a miss builds
 * it on the CPU, measures it, creates the GPU mesh and issues a handle; Find turns a handle back
 * into the mesh.
 */
#include "engine/render/MeshCache.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <glm/geometric.hpp>

#include "engine/render/MeshBuilder.h"

namespace engine {

namespace {

// Folds the seed into itself, so the order of values matters and swapped sizes normally hash
// differently.
void Mix(size_t& seed, size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

std::uint32_t NextCacheSerial() {
    static std::atomic<std::uint32_t> serial{0};
    return ++serial;
}

}  // namespace

size_t MeshDescHash::operator()(const MeshDesc& desc) const {
    std::hash<float> hashFloat;
    size_t seed = static_cast<size_t>(desc.shape);
    Mix(seed, hashFloat(desc.size.x));
    Mix(seed, hashFloat(desc.size.y));
    Mix(seed, hashFloat(desc.size.z));
    Mix(seed, std::hash<int>()(desc.segments));
    Mix(seed, std::hash<int>()(desc.tubeSegments));
    Mix(seed, std::hash<int>()(desc.capRings));
    Mix(seed, hashFloat(desc.tubeRadius));
    Mix(seed, hashFloat(desc.arcDegrees));
    return seed;
}

MeshCache::MeshCache() : _serial(NextCacheSerial()) {}

MeshId MeshCache::Get(const MeshDesc& desc) {
    auto found = _ids.find(desc);
    if (found != _ids.end()) return found->second;
    // The index is taken before the three vectors grow; they must grow together for it to fit them
    // all.
    MeshId id{_serial, static_cast<std::uint32_t>(_meshes.size())};
    const MeshData data = MeshBuilder::Build(desc);
    float radius = 0.0f;
    for (const MeshVertex& vertex : data.vertices) radius = std::max(radius, glm::length(vertex.position));
    _meshes.emplace_back(data);
    _descs.push_back(desc);
    _radii.push_back(radius);
    _ids.emplace(desc, id);
    return id;
}

const GpuMesh* MeshCache::Find(MeshId id) const {
    if (!Issued(id)) return nullptr;
    // Points into a vector, so a later Get that adds a mesh can invalidate it.
    return &_meshes[id.index];
}

}  // namespace engine
