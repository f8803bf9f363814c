#include "engine/nav/NavMeshBuilder.h"

#include <array>
#include <glm/geometric.hpp>

#include "engine/nav/Fnv1a.h"
#include "engine/nav/RecastPipeline.h"

namespace engine {
namespace {

// Raise when the build steps change, so meshes baked by older code read as stale.
constexpr std::uint32_t BuildStepsVersion = 1;

void AddVertex(NavGeometry& geometry, glm::vec3 v) {
    geometry.vertices.insert(geometry.vertices.end(), {v.x, v.y, v.z});
}

// Adds the quad a-b-c-d (in order around its rim) as two triangles whose normal points along `outward`.
void AddQuad(NavGeometry& geometry, std::array<glm::vec3, 4> q, glm::vec3 outward) {
    if (glm::dot(glm::cross(q[1] - q[0], q[2] - q[0]), outward) < 0.0f) std::swap(q[1], q[3]);
    const int first = static_cast<int>(geometry.vertices.size() / 3);
    for (glm::vec3 v : q) AddVertex(geometry, v);
    geometry.triangles.insert(geometry.triangles.end(),
                              {first, first + 1, first + 2, first, first + 2, first + 3});
}

}  // namespace

void NavMeshBuilder::AddTriangles(std::span<const glm::vec3> vertices, std::span<const int> indices) {
    const int first = static_cast<int>(_geometry.vertices.size() / 3);
    for (glm::vec3 v : vertices) AddVertex(_geometry, v);
    for (int index : indices) _geometry.triangles.push_back(first + index);
}

void NavMeshBuilder::AddPlane(glm::vec3 center, glm::vec2 size, glm::quat rotation) {
    const glm::vec3 x = rotation * glm::vec3(0.5f * size.x, 0.0f, 0.0f);
    const glm::vec3 z = rotation * glm::vec3(0.0f, 0.0f, 0.5f * size.y);
    AddQuad(_geometry, {center - x - z, center + x - z, center + x + z, center - x + z},
            rotation * glm::vec3(0.0f, 1.0f, 0.0f));
}

void NavMeshBuilder::AddBox(const NavBox& box) {
    const std::array<glm::vec3, 8> c = box.Corners();
    // Corner indices per face, around the rim (see NavBox::Corners for the bit layout).
    constexpr int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                 {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& face : faces) {
        const std::array<glm::vec3, 4> quad{c[face[0]], c[face[1]], c[face[2]], c[face[3]]};
        const glm::vec3 faceCenter = 0.25f * (quad[0] + quad[1] + quad[2] + quad[3]);
        AddQuad(_geometry, quad, faceCenter - box.center);
    }
}

void NavMeshBuilder::AddObstacle(const NavBox& box) {
    _geometry.obstacles.push_back(box);
}

std::uint64_t NavMeshBuilder::InputHash() const {
    // Every settings field by name: a new field must be added here on purpose.
    static_assert(sizeof(NavMeshSettings) == 12 * sizeof(float));
    const NavMeshSettings& s = _settings;
    Fnv1a hash;
    hash.AddU32(BuildStepsVersion);
    for (float value : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb,
                        s.agentMaxSlope, s.minRegionArea, s.mergeRegionArea, s.maxEdgeLength, s.maxEdgeError,
                        s.detailSampleDistance, s.detailSampleMaxError})
        hash.AddFloat(value);
    // Counts as 64-bit whatever the width of size_t, so a 32-bit build hashes the same input alike.
    hash.AddU64(static_cast<std::uint64_t>(_geometry.vertices.size()));
    for (float coordinate : _geometry.vertices) hash.AddFloat(coordinate);
    hash.AddU64(static_cast<std::uint64_t>(_geometry.triangles.size()));
    for (int index : _geometry.triangles) hash.AddI32(static_cast<std::int32_t>(index));
    hash.AddU64(static_cast<std::uint64_t>(_geometry.obstacles.size()));
    for (const NavBox& box : _geometry.obstacles) {
        for (float value : {box.center.x, box.center.y, box.center.z, box.size.x, box.size.y, box.size.z,
                            box.rotation.w, box.rotation.x, box.rotation.y, box.rotation.z})
            hash.AddFloat(value);
    }
    return hash.Value();
}

NavMeshResult NavMeshBuilder::Build() const {
    const Result<RecastPipeline::Output> out = RecastPipeline::Run(_settings, _geometry);
    if (!out) return out.ToStatus();
    const NavMeshAgentShape shape{_settings.agentRadius, _settings.agentHeight, _settings.agentMaxClimb};
    return NavMesh::FromDetourData(out->data, out->size, shape, InputHash());
}

}  // namespace engine
