/*
 * Checks how a mesh description is cut down to the number of faces its size on screen deserves. A
 * test hands an authored description and a number of pixels per unit to the reduction and looks at
 * the segments, cap rings and widths that come back. The authored counts are upper limits, and an
 * infinite scale, as on the camera plane, leaves them untouched. Expected counts follow from the
 * arc length in pixels divided by the 5 pixels meant for one face.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/render/MeshDetail.h"

namespace engine {
namespace {

MeshDesc Shape(MeshShape shape, glm::vec3 size, int segments) {
    MeshDesc desc;
    desc.shape = shape;
    desc.size = size;
    desc.segments = segments;
    return desc;
}

TEST(MeshDetail, RoundShapesGetFacesByTheirWidthOnScreenWithinTheAuthoredCount) {
    // The flat sphere is 1 unit wide at 12 pixels per unit: pi * 12 / 5 = 7.5 faces, so 8. The
    // cylinder is 20 pixels across and gets 12.6, so 12. The roof would get 25 and is held at its
    // authored 14.
    struct Case {
        const char* what;
        MeshDesc authored;
        float pixelsPerUnit;
        int segments;
    } cases[] = {
        // A face per FacePixels around: pi * 10 / 5 = 6.3 faces, to the nearest even count.
        {"head 10 px across", Shape(MeshShape::Sphere, glm::vec3(1), 16), 10.0f, 6},
        {"hand 2 px across", Shape(MeshShape::Sphere, glm::vec3(1), 8), 2.0f, MeshDetail::TiniestSegments},
        {"lamp 7 px across", Shape(MeshShape::Sphere, glm::vec3(1), 8), 7.0f, MeshDetail::TiniestSegments},
        {"roof 40 px across keeps its authored 14", Shape(MeshShape::Sphere, glm::vec3(1), 14), 40.0f, 14},
        // Stretched spheres go by their widest extent, capsules and cylinders by their diameter only.
        {"flat sphere", Shape(MeshShape::Sphere, {1, 0.2f, 0.5f}, 32), 12.0f, 8},
        {"long capsule", Shape(MeshShape::Capsule, {0.1f, 3, 0.1f}, 8), 30.0f, MeshDetail::TiniestSegments},
        {"thick capsule", Shape(MeshShape::Capsule, {0.3f, 3, 0.3f}, 8), 30.0f, MeshDetail::LeastSegments},
        {"cylinder", Shape(MeshShape::Cylinder, {2, 0.1f, 2}, 32), 10.0f, 12},
        {"authored below the floor stays", Shape(MeshShape::Cylinder, {1, 1, 1}, 3), 0.5f, 3},
        {"on the camera plane", Shape(MeshShape::Sphere, glm::vec3(1), 12),
         std::numeric_limits<float>::infinity(), 12},
    };
    for (const Case& c : cases) {
        const MeshDesc detail = MeshDetail::ForScreen(c.authored, c.pixelsPerUnit);
        EXPECT_EQ(detail.segments, c.segments) << c.what;
        // Undoes the changes that are allowed and compares the whole description, so a change to
        // some other field fails too. A widening of 1 makes the divisions harmless for shapes that
        // kept their width.
        MeshDesc rest = detail;
        rest.segments = c.authored.segments;
        rest.capRings = c.authored.capRings;
        const float widening = MeshDetail::Widening(c.segments, c.authored.segments);
        rest.size.x /= widening;
        // A sphere is widened along its three axes, the other round shapes here along x, which
        // holds their diameter.
        if (c.authored.shape == MeshShape::Sphere) {
            rest.size.y /= widening;
            rest.size.z /= widening;
        }
        EXPECT_EQ(rest, c.authored) << c.what
                                    << ": only the segments (and a capsule's caps) may change, and the "
                                    << "width of a shape cut to four faces";
    }
}

TEST(MeshDetail, OnlyShapesCutBelowTheFloorAreWidenedToTheirAverageWidth) {
    // A convex outline's average width is its perimeter divided by pi. A square inside a circle of
    // diameter 1 has a perimeter of 4 sin 45 degrees = 2.83 and so an average width of 0.90;
    // widening by 1 / 0.90 = 1.11 makes up for it.
    EXPECT_NEAR(MeshDetail::Widening(4, 8), 1.1107f, 1e-4f) << "pi / (4 sin 45 degrees)";
    EXPECT_EQ(MeshDetail::Widening(4, 4), 1.0f) << "authored with four faces";
    EXPECT_EQ(MeshDetail::Widening(6, 10), 1.0f) << "the floor for shapes of a fair size";
    const MeshDesc hand = MeshDetail::ForScreen(Shape(MeshShape::Sphere, {0.1f, 0.1f, 0.1f}, 8), 30.0f);
    EXPECT_EQ(hand.segments, 4);
    EXPECT_FLOAT_EQ(hand.size.x, 0.1f * MeshDetail::Widening(4, 8));
}

TEST(MeshDetail, CapsuleCapsGetRingsByTheirLengthOnScreenWithinTheAuthoredCount) {
    struct Case {
        const char* what;
        int authoredSegments;
        float diameterPixels;
        int capRings;  // 0: as authored
    } cases[] = {
        // A cap's arc is a quarter of the way round: pi * 3 / 4 = 2.4 px, less than one face.
        {"guest's arm 3 px across", 8, 3.0f, 1},
        // pi * 10 / 4 = 7.9 px: two faces, all the authored 8 segments build.
        {"10 px across keeps its authored two", 8, 10.0f, 0},
        // pi * 20 / 4 = 15.7 px: three faces of the authored four.
        {"20 px across of sixteen segments", 16, 20.0f, 3},
        {"on the camera plane", 16, std::numeric_limits<float>::infinity(), 0},
    };
    for (const Case& c : cases) {
        const MeshDesc authored = Shape(MeshShape::Capsule, {1, 3, 1}, c.authoredSegments);
        EXPECT_EQ(MeshDetail::ForScreen(authored, c.diameterPixels).capRings, c.capRings) << c.what;
    }
    MeshDesc ringed = Shape(MeshShape::Capsule, {1, 3, 1}, 16);
    ringed.capRings = 2;
    // At 40 pixels across the arc is 31.4 pixels, enough for six faces, but the authored 2 is the
    // limit.
    EXPECT_EQ(MeshDetail::ForScreen(ringed, 40.0f).capRings, 2) << "authored rings are the most it gets";
}

TEST(MeshDetail, TorusRingAndTubeAreCountedApartAndPartRingsNeedTheirShareOfFaces) {
    MeshDesc wheel = Shape(MeshShape::Torus, {18, 18, 1}, 64);
    wheel.tubeSegments = 8;
    wheel.tubeRadius = 0.1f;
    // Ring 36 px across: pi * 36 / 5 = 22.6 faces; tube 0.4 px: the floor for tiny shapes, widened.
    MeshDesc detail = MeshDetail::ForScreen(wheel, 2.0f);
    EXPECT_EQ(detail.segments, 22);
    EXPECT_EQ(detail.tubeSegments, MeshDetail::TiniestSegments);
    EXPECT_FLOAT_EQ(detail.tubeRadius, 0.1f * MeshDetail::Widening(4, 8));
    wheel.arcDegrees = 90.0f;
    // A quarter of the ring needs a quarter of the 22.6 faces, 5.7, which comes to 6.
    EXPECT_EQ(MeshDetail::ForScreen(wheel, 2.0f).segments, 6);
    // At this scale the ring and the tube, now 20 pixels thick, both deserve more faces than
    // authored, so nothing changes.
    EXPECT_EQ(MeshDetail::ForScreen(wheel, 100.0f), wheel);
}

TEST(MeshDetail, BoxesAndPlanesAreLeftAsTheyAre) {
    for (MeshShape shape : {MeshShape::Box, MeshShape::Plane}) {
        const MeshDesc authored = Shape(shape, {3, 1, 2}, 12);
        EXPECT_EQ(MeshDetail::ForScreen(authored, 0.01f), authored);
    }
}

}  // namespace
}  // namespace engine
