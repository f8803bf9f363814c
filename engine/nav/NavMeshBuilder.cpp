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
    // Hashed as raw floats: a new settings field must be added to this count on purpose.
    static_assert(sizeof(NavMeshSettings) == 12 * sizeof(float));
    Fnv1a hash;
    hash.AddValue(BuildStepsVersion);
    hash.AddValue(_settings);
    hash.AddValue(_geometry.vertices.size());
    hash.Add(std::as_bytes(std::span(_geometry.vertices)));
    hash.AddValue(_geometry.triangles.size());
    hash.Add(std::as_bytes(std::span(_geometry.triangles)));
    for (const NavBox& box : _geometry.obstacles) {
        hash.AddValue(box.center);
        hash.AddValue(box.size);
        hash.AddValue(box.rotation);
    }
    return hash.Value();
}

NavMeshResult NavMeshBuilder::Build() const {
    RecastPipeline::Output out = RecastPipeline::Run(_settings, _geometry);
    if (out.data == nullptr) return {nullptr, out.error};
    const NavMeshAgentShape shape{_settings.agentRadius, _settings.agentHeight, _settings.agentMaxClimb};
    return NavMesh::FromDetourData(out.data, out.size, shape, InputHash());
}

}  // namespace engine
