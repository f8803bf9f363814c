/*
 * Checks generated meshes by geometry instead of by stored vertex lists. A mesh is a plain list of
 * triangles, three vertices each with no index buffer, so the tests walk it in steps of three.
 * They derive face normals, edge pairings, volume, bounds and angles from the positions and
 * compare them with what the descriptor promises. Tables of shapes are run through the same
 * checks, and Describe names the case that failed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <numbers>
#include <string>
#include <tuple>

#include "engine/render/MeshBuilder.h"

namespace engine {
namespace {

constexpr double Pi = std::numbers::pi;

MeshDesc Shape(MeshShape shape, glm::vec3 size, int segments = 12) {
    MeshDesc desc;
    desc.shape = shape;
    desc.size = size;
    desc.segments = segments;
    return desc;
}

// The ring's diameter travels in size.x and is measured to the tube's centre line, so the outer
// reach is diameter / 2 + tube: 2 and 0.25 give 1.25.
MeshDesc Torus(float diameter, float tube, float arc, int segments = 16, int tubeSegments = 6) {
    MeshDesc desc = Shape(MeshShape::Torus, {diameter, 1, 1}, segments);
    desc.tubeRadius = tube;
    desc.arcDegrees = arc;
    desc.tubeSegments = tubeSegments;
    return desc;
}

std::string Describe(const MeshDesc& d) {
    return "shape " + std::to_string(static_cast<int>(d.shape)) + " size " + std::to_string(d.size.x) + "," +
           std::to_string(d.size.y) + "," + std::to_string(d.size.z) + " segments " +
           std::to_string(d.segments) + " arc " + std::to_string(d.arcDegrees);
}

using Key = std::tuple<long, long, long>;
// Corners shared by neighbouring triangles are computed separately and may differ in the last
// bits. Rounding to a grid of 1e-5 makes them equal map keys: 0.5 and 0.5000001 both become 50000.
Key Quantize(glm::vec3 p) {
    return {std::lround(p.x * 1e5f), std::lround(p.y * 1e5f), std::lround(p.z * 1e5f)};
}

// Six times the enclosed volume by the divergence theorem; positive when faces point outwards.
double SignedVolume(const MeshData& mesh) {
    double sum = 0.0;
    for (size_t i = 0; i < mesh.vertices.size(); i += 3) {
        // Widened to double so that adding many small signed terms loses little precision.
        glm::dvec3 a = mesh.vertices[i].position, b = mesh.vertices[i + 1].position,
                   c = mesh.vertices[i + 2].position;
        // Each term is six times the signed volume of the tetrahedron between the origin and the
        // triangle. The division at the end makes the result the volume itself.
        sum += glm::dot(a, glm::cross(b, c));
    }
    return sum / 6.0;
}

TEST(MeshBuilder, EveryTriangleCarriesTheUnitNormalOfItsCounterClockwiseWinding) {
    const MeshDesc cases[] = {
        Shape(MeshShape::Box, {2, 1, 0.5f}),
        Shape(MeshShape::Plane, {4, 1, 2}),
        Shape(MeshShape::Cylinder, {1, 2, 1}, 7),
        Shape(MeshShape::Sphere, {1, 1, 1}, 10),
        Shape(MeshShape::Capsule, {0.5f, 2, 1}),
        Torus(2, 0.1f, 360),
        Torus(2, 0.1f, 45, 3, 4),
    };
    for (const MeshDesc& desc : cases) {
        MeshData mesh = MeshBuilder::Build(desc);
        ASSERT_GT(mesh.TriangleCount(), 0) << Describe(desc);
        ASSERT_EQ(mesh.vertices.size() % 3, 0u);
        for (size_t i = 0; i < mesh.vertices.size(); i += 3) {
            const MeshVertex* v = &mesh.vertices[i];
            // A triangle without area would normalise to NaN here and fail the comparison below,
            // so this also rules out degenerate triangles.
            glm::vec3 face =
                glm::normalize(glm::cross(v[1].position - v[0].position, v[2].position - v[0].position));
            // All three corners must agree with the face, to within about 0.8 degrees. This
            // demands flat shading: normals smoothed across a sphere would fail.
            for (int k = 0; k < 3; ++k) {
                ASSERT_NEAR(glm::length(v[k].normal), 1.0f, 1e-5f) << Describe(desc);
                ASSERT_GT(glm::dot(v[k].normal, face), 0.9999f) << Describe(desc) << " triangle " << i / 3;
            }
        }
    }
}

MeshDesc ConeCapped(MeshDesc capsule) {
    capsule.capRings = 1;
    return capsule;
}

TEST(MeshBuilder, ClosedShapesAreWatertightFacingOutwardsWithTheVolumeTheirSizeGives) {
    // A regular n-gon of radius r has the area n * r * r * sin(2 * Pi / n) / 2. For n = 3, r = 0.5
    // and h = 2 the prism's volume is about 0.65.
    auto prism = [](int n, double r, double h) { return 0.5 * n * r * r * std::sin(2 * Pi / n) * h; };
    // The volume of a sphere of diameter 1, whose radius cubed is 0.125.
    const double ball = 4.0 / 3.0 * Pi * 0.125;
    // Shapes with flat faces have an exact volume, so both limits are equal. Round ones are
    // inscribed in the true surface and stay below its volume, so the lower limit is a fraction of
    // it. For a torus the true volume is 2 * Pi * Pi * R * r * r, here with R = 1 and r * r =
    // 0.0625, and a 90 degree arc has a quarter of that.
    struct Case {
        MeshDesc desc;
        double minVolume, maxVolume;
    } cases[] = {
        {Shape(MeshShape::Box, {2, 1, 0.5f}), 1.0, 1.0},
        {Shape(MeshShape::Cylinder, {1, 2, 1}, 3), prism(3, 0.5, 2), prism(3, 0.5, 2)},
        {Shape(MeshShape::Cylinder, {1, 2, 1}, 12), prism(12, 0.5, 2), prism(12, 0.5, 2)},
        {Shape(MeshShape::Sphere, {1, 1, 1}, 12), 0.8 * ball, ball},
        {Shape(MeshShape::Sphere, {1, 3, 1}, 8), 0.6 * 3 * ball, 3 * ball},
        {Shape(MeshShape::Capsule, {1, 3, 1}, 12), 0.9 * (ball + prism(12, 0.5, 2)), ball + Pi * 0.25 * 2},
        {Shape(MeshShape::Capsule, {1, 0.5f, 1}, 12), 0.8 * ball, ball},
        // Caps of one ring are cones: a prism and two pyramids of a third of its base times the radius.
        {ConeCapped(Shape(MeshShape::Capsule, {1, 3, 1}, 6)), prism(6, 0.5, 2) + 2 * prism(6, 0.5, 0.5) / 3,
         prism(6, 0.5, 2) + 2 * prism(6, 0.5, 0.5) / 3},
        {Torus(2, 0.25f, 360), 0.7 * 2 * Pi * Pi * 0.0625, 2 * Pi * Pi * 0.0625},
        {Torus(2, 0.25f, 90, 4), 0.6 * 0.5 * Pi * Pi * 0.0625, 0.5 * Pi * Pi * 0.0625},
    };
    for (const Case& c : cases) {
        MeshData mesh = MeshBuilder::Build(c.desc);
        // Every directed edge must be met by the same edge running the other way in a neighbour.
        std::map<std::pair<Key, Key>, int> edges;
        for (size_t i = 0; i < mesh.vertices.size(); i += 3) {
            for (int k = 0; k < 3; ++k) {
                Key from = Quantize(mesh.vertices[i + k].position);
                // The modulo closes the triangle: the third corner's edge runs back to the first.
                Key to = Quantize(mesh.vertices[i + (k + 1) % 3].position);
                edges[{from, to}]++;
            }
        }
        for (const auto& [edge, count] : edges) {
            // A missing triangle leaves its neighbours' edges without a partner, and a flipped one
            // doubles an edge in one direction. Counts are compared, not required to be one, so
            // several faces may meet along an edge.
            auto reverse = edges.find({edge.second, edge.first});
            ASSERT_TRUE(reverse != edges.end() && reverse->second == count)
                << Describe(c.desc) << " has an open edge";
        }
        double volume = SignedVolume(mesh);
        // The slack covers float rounding in the positions, which matters where both limits are
        // the same.
        EXPECT_GE(volume, c.minVolume - 1e-4) << Describe(c.desc);
        EXPECT_LE(volume, c.maxVolume + 1e-4) << Describe(c.desc);
    }
}

TEST(MeshBuilder, ShapesSpanTheBoundsTheirSizeGives) {
    // Several sizes carry a value that must be ignored: the plane's y of 9, the cylinder's z of 7,
    // the capsule's z of 5. A capsule lower than its diameter, {2, 1, 1}, becomes a ball of radius
    // 1. Twelve segments put vertices right on the axes, so the bounds are reached exactly.
    struct Case {
        MeshDesc desc;
        glm::vec3 min, max;
    } cases[] = {
        {Shape(MeshShape::Box, {2, 1, 0.5f}), {-1, -0.5f, -0.25f}, {1, 0.5f, 0.25f}},
        {Shape(MeshShape::Plane, {4, 9, 2}), {-2, 0, -1}, {2, 0, 1}},
        {Shape(MeshShape::Cylinder, {2, 3, 7}, 12), {-1, -1.5f, -1}, {1, 1.5f, 1}},
        {Shape(MeshShape::Sphere, {1, 2, 3}, 12), {-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}},
        {Shape(MeshShape::Capsule, {1, 3, 5}, 12), {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
        {Shape(MeshShape::Capsule, {2, 1, 1}, 12), {-1, -1, -1}, {1, 1, 1}},
        {Torus(2, 0.25f, 360, 12, 4), {-1.25f, -1.25f, -0.25f}, {1.25f, 1.25f, 0.25f}},
        {Torus(2, 0.25f, 90, 12, 4), {0, 0, -0.25f}, {1.25f, 1.25f, 0.25f}},
    };
    for (const Case& c : cases) {
        MeshData mesh = MeshBuilder::Build(c.desc);
        // Starting inverted lets the first vertex replace both limits.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(lo[axis], c.min[axis], 1e-5f) << Describe(c.desc) << " axis " << axis;
            EXPECT_NEAR(hi[axis], c.max[axis], 1e-5f) << Describe(c.desc) << " axis " << axis;
        }
    }
}

TEST(MeshBuilder, TorusArcRunsFromPlusXTowardsPlusYAndNoFurther) {
    MeshData mesh = MeshBuilder::Build(Torus(2, 0.1f, 60, 5));
    // Both start outside the -180 to 180 degrees atan2 can give, so the first vertex sets them.
    double lowest = 360.0, highest = -360.0;
    for (const MeshVertex& v : mesh.vertices) {
        // The end sections of the tube lie in planes through the z axis, so all their vertices
        // share the end angle and the limits can be checked tightly.
        double degrees = std::atan2(v.position.y, v.position.x) * 180.0 / Pi;
        lowest = std::min(lowest, degrees);
        highest = std::max(highest, degrees);
    }
    EXPECT_NEAR(lowest, 0.0, 1e-4);
    EXPECT_NEAR(highest, 60.0, 1e-4);
}

TEST(MeshBuilder, PlaneFacesUp) {
    MeshData mesh = MeshBuilder::Build(Shape(MeshShape::Plane, {3, 1, 3}));
    ASSERT_EQ(mesh.TriangleCount(), 2);
    for (const MeshVertex& v : mesh.vertices) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
}

TEST(MeshBuilder, SegmentCountsBelowThreeAreRaisedToThree) {
    for (MeshShape shape : {MeshShape::Cylinder, MeshShape::Sphere, MeshShape::Capsule, MeshShape::Torus}) {
        MeshDesc few = Shape(shape, {1, 2, 1}, 0);
        // Only the torus depends on the tube count; for the other shapes it must make no
        // difference.
        few.tubeSegments = 1;
        MeshDesc three = Shape(shape, {1, 2, 1}, 3);
        three.tubeSegments = 3;
        EXPECT_EQ(MeshBuilder::Build(few).TriangleCount(), MeshBuilder::Build(three).TriangleCount());
    }
}

// Triangles without area have a zero cross product, and normalising that would divide by zero.
// Only NaN is checked, so a shape that yields no triangles passes too.
TEST(MeshBuilder, ZeroSizesAndEmptyArcsYieldNoBrokenNormals) {
    const MeshDesc cases[] = {Shape(MeshShape::Box, {0, 1, 1}), Shape(MeshShape::Sphere, {0, 0, 0}),
                              Torus(2, 0.1f, 0)};
    for (const MeshDesc& desc : cases) {
        for (const MeshVertex& v : MeshBuilder::Build(desc).vertices) {
            EXPECT_FALSE(std::isnan(v.normal.x) || std::isnan(v.normal.y) || std::isnan(v.normal.z))
                << Describe(desc);
        }
    }
}

}  // namespace
}  // namespace engine
