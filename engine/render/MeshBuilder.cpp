/*
 * Turns a mesh description into a list of flat-shaded triangles. Build picks a shape routine;
 * round shapes other than the torus become a profile of rows that AddLathe sweeps around the Y
 * axis, while the torus sweeps a circle around Z. Faces pass through AddQuad or directly into
 * AddTriangle, which computes the normal from the corner order and drops triangles without area.
 * Corner order therefore decides both winding and lighting, and the shape routines can let corners
 * coincide without special cases.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace engine {

namespace {

// Exact ends of the angle range keep seams watertight: the last point of a closed ring is the very
// same float triple as the first.
glm::vec2 UnitCircle(int index, int count) {
    // The modulo sends index 12 of 12 back to angle 0; the sine of a rounded full turn would not
    // be exactly zero and would leave a crack.
    double angle = 2.0 * std::numbers::pi * (index % count) / count;
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

// Counter-clockwise about +Y seen from above, so the lathe's quads face outwards.
glm::vec3 LathePoint(glm::vec2 row, int index, int count, glm::vec3 scale) {
    glm::vec2 c = UnitCircle(index, count);
    return glm::vec3(row.x * c.x, row.y, -row.x * c.y) * scale;
}

glm::vec3 TorusPoint(float ringRadius, float tubeRadius, double ringAngle, glm::vec2 tube) {
    float radial = ringRadius + tubeRadius * tube.x;
    return {radial * static_cast<float>(std::cos(ringAngle)),
            radial * static_cast<float>(std::sin(ringAngle)), tubeRadius * tube.y};
}

}  // namespace

MeshData MeshBuilder::Build(const MeshDesc& desc) {
    MeshData mesh;
    int segments = std::max(desc.segments, 3);
    switch (desc.shape) {
        case MeshShape::Box:
            AddBox(mesh, desc.size);
            break;
        case MeshShape::Plane:
            AddPlane(mesh, desc.size);
            break;
        case MeshShape::Cylinder: {
            float r = desc.size.x * 0.5f;
            float h = desc.size.y * 0.5f;
            // The rows of radius zero close the ends: the first and last bands become flat fans of
            // triangles, the middle one the wall.
            AddLathe(mesh, {{0.0f, h}, {r, h}, {r, -h}, {0.0f, -h}}, segments, glm::vec3(1.0f));
            break;
        }
        case MeshShape::Sphere:
            // The profile has radius 1, so half the size scales it to the wanted extents, and
            // unequal extents give an ellipsoid. Twelve segments give six bands from pole to pole.
            AddLathe(mesh, SphereProfile(std::max(segments / 2, 2)), segments, desc.size * 0.5f);
            break;
        case MeshShape::Capsule:
            AddLathe(mesh, CapsuleProfile(desc.size.x * 0.5f, desc.size.y, CapRings(desc)), segments,
                     glm::vec3(1.0f));
            break;
        case MeshShape::Torus:
            AddTorus(mesh, desc);
            break;
    }
    return mesh;
}

int MeshBuilder::CapRings(const MeshDesc& desc) {
    // With capRings at 0, 12 segments give 3 rings, and 4 segments give 1, raised to 2.
    return desc.capRings > 0 ? desc.capRings : std::max(std::max(desc.segments, 3) / 4, 2);
}

void MeshBuilder::AddBox(MeshData& mesh, glm::vec3 size) {
    glm::vec3 half = size * 0.5f;
    const glm::vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (glm::vec3 n : normals) {
        // Any axis at right angles to the normal will do: X for the top and bottom, Y for the four
        // sides.
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(n, u);  // u x v == n, so the corners below run counter-clockwise
        // Each sum is a corner of a cube reaching from -1 to 1, which half stretches to size. For
        // the +X face, u is +Y and v is +Z, so the first corner is (1, -1, -1) * half.
        AddQuad(mesh, (n - u - v) * half, (n + u - v) * half, (n + u + v) * half, (n - u + v) * half);
    }
}

void MeshBuilder::AddPlane(MeshData& mesh, glm::vec3 size) {
    float x = size.x * 0.5f;
    float z = size.z * 0.5f;
    // The corners run counter-clockwise seen from above, which makes the normal +Y; there is no
    // face underneath.
    AddQuad(mesh, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, {-x, 0, -z});
}

// Joins each pair of neighbouring rows with a band of quads, so n rows give n - 1 bands. The lower
// row goes first in each quad, which turns the normals outwards as long as the profile is listed
// from top to bottom. Where a row has radius zero, two corners meet and one triangle of the quad
// survives.
void MeshBuilder::AddLathe(MeshData& mesh, const std::vector<ProfileRow>& profile, int segments,
                           glm::vec3 scale) {
    for (size_t row = 0; row + 1 < profile.size(); ++row) {
        for (int i = 0; i < segments; ++i) {
            AddQuad(mesh, LathePoint(profile[row + 1], i, segments, scale),
                    LathePoint(profile[row + 1], i + 1, segments, scale),
                    LathePoint(profile[row], i + 1, segments, scale),
                    LathePoint(profile[row], i, segments, scale));
        }
    }
}

std::vector<MeshBuilder::ProfileRow> MeshBuilder::SphereProfile(int rings) {
    // The poles are written as exact zeros because the computed sine of pi is slightly off zero,
    // which would leave slivers that AddTriangle keeps.
    std::vector<ProfileRow> rows{{0.0f, 1.0f}};
    for (int j = 1; j < rings; ++j) {
        double polar = std::numbers::pi * j / rings;
        rows.emplace_back(static_cast<float>(std::sin(polar)), static_cast<float>(std::cos(polar)));
    }
    rows.emplace_back(0.0f, -1.0f);
    return rows;
}

// Lists the top cap, the two ends of the straight middle and the bottom cap, 2 * hemisphereRings +
// 2 rows in all. Radius 0.5 and height 2 put the middle's ends at 0.5 and -0.5 and the poles at 1
// and -1.
std::vector<MeshBuilder::ProfileRow> MeshBuilder::CapsuleProfile(float radius, float height,
                                                                 int hemisphereRings) {
    // Half the length of the straight middle; a capsule shorter than its diameter is a sphere.
    float middle = std::max(height * 0.5f - radius, 0.0f);
    std::vector<ProfileRow> rows{{0.0f, middle + radius}};
    for (int j = 1; j < hemisphereRings; ++j) {
        double polar = 0.5 * std::numbers::pi * j / hemisphereRings;
        rows.emplace_back(radius * std::sin(polar), middle + radius * std::cos(polar));
    }
    rows.emplace_back(radius, middle);
    rows.emplace_back(radius, -middle);
    for (int j = 1; j < hemisphereRings; ++j) {
        double polar = 0.5 * std::numbers::pi * j / hemisphereRings;
        // Here the angle starts at the middle rather than at the pole, so sine and cosine swap
        // roles compared with the top cap.
        rows.emplace_back(radius * std::cos(polar), -middle - radius * std::sin(polar));
    }
    rows.emplace_back(0.0f, -middle - radius);
    return rows;
}

void MeshBuilder::AddTorus(MeshData& mesh, const MeshDesc& desc) {
    double arc = std::clamp(static_cast<double>(desc.arcDegrees), 0.0, 360.0);
    if (arc <= 0.0) return;
    bool closed = arc >= 360.0;
    int segments = std::max(desc.segments, 3);
    int tubeSegments = std::max(desc.tubeSegments, 3);
    float ring = desc.size.x * 0.5f;
    float tube = desc.tubeRadius;
    auto ringAngle = [&](int i) {
        // A full ring wraps its last cross-section onto the first so that they match exactly. A
        // part ring must reach its end instead: 90 degrees in 6 segments steps by 15 and ends at
        // 90.
        return closed ? 2.0 * std::numbers::pi * (i % segments) / segments
                      : arc / 180.0 * std::numbers::pi * i / segments;
    };
    auto point = [&](int i, int j) {
        return TorusPoint(ring, tube, ringAngle(i), UnitCircle(j, tubeSegments));
    };
    for (int i = 0; i < segments; ++i) {
        for (int j = 0; j < tubeSegments; ++j) {
            AddQuad(mesh, point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1));
        }
    }
    if (closed) return;
    // A part ring has two open ends, each closed by a fan from tube corner 0; 6 tube faces take 4
    // triangles per end. The far end swaps its last two corners because it faces the opposite way.
    for (int j = 1; j + 1 < tubeSegments; ++j) {
        AddTriangle(mesh, point(0, 0), point(0, j), point(0, j + 1));
        AddTriangle(mesh, point(segments, 0), point(segments, j + 1), point(segments, j));
    }
}

void MeshBuilder::AddTriangle(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    // Collapsed corners at the poles, on zero-length capsule middles and of zero sizes are dropped.
    glm::vec3 cross = glm::cross(b - a, c - a);
    float length = glm::length(cross);
    // Written as a negation so that a NaN length is dropped too, before the division.
    if (!(length > 0.0f)) return;
    glm::vec3 normal = cross / length;
    mesh.vertices.push_back({a, normal});
    mesh.vertices.push_back({b, normal});
    mesh.vertices.push_back({c, normal});
}

void MeshBuilder::AddQuad(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    AddTriangle(mesh, a, b, c);
    // Both triangles share the a-c diagonal. If a equals b, this one remains; if c equals d, the
    // first one does.
    AddTriangle(mesh, a, c, d);
}

}  // namespace engine
