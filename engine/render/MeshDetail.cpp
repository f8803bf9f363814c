#include "engine/render/MeshDetail.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/MeshBuilder.h"

namespace engine {

int MeshDetail::SegmentsFor(float diameterPixels, int authored) {
    const int floor = diameterPixels < TinyPixels ? TiniestSegments : LeastSegments;
    if (authored <= floor) return authored;
    const float faces = std::numbers::pi_v<float> * diameterPixels / FacePixels;
    if (!(faces < static_cast<float>(authored))) return authored;
    // Even counts keep shapes symmetric left to right and give spheres whole rings.
    const int even = 2 * static_cast<int>(std::lround(faces * 0.5f));
    return std::clamp(even, floor, authored);
}

float MeshDetail::Widening(int segments, int authored) {
    // Only where the floor for tiny shapes took faces away: the authored look is kept elsewhere.
    if (segments >= LeastSegments || segments >= authored) return 1.0f;
    const float n = static_cast<float>(segments);
    return std::numbers::pi_v<float> / (n * std::sin(std::numbers::pi_v<float> / n));
}

int MeshDetail::RingsFor(float arcPixels, int authored) {
    const float rings = arcPixels / FacePixels;
    if (!(rings < static_cast<float>(authored))) return authored;
    return std::clamp(static_cast<int>(std::lround(rings)), 1, authored);
}

MeshDesc MeshDetail::ForScreen(const MeshDesc& authored, float pixelsPerUnit) {
    MeshDesc detail = authored;
    const glm::vec3 size = authored.size * pixelsPerUnit;
    switch (authored.shape) {
        case MeshShape::Cylinder:
            detail.segments = SegmentsFor(size.x, authored.segments);
            detail.size.x *= Widening(detail.segments, authored.segments);
            break;
        case MeshShape::Capsule: {
            detail.segments = SegmentsFor(size.x, authored.segments);
            detail.size.x *= Widening(detail.segments, authored.segments);
            // A cap is a quarter circle from the pole to the middle, a quarter of the way round.
            const int rings =
                RingsFor(0.25f * std::numbers::pi_v<float> * size.x, MeshBuilder::CapRings(authored));
            if (rings < MeshBuilder::CapRings(authored)) detail.capRings = rings;
            break;
        }
        case MeshShape::Sphere:
            detail.segments = SegmentsFor(std::max({size.x, size.y, size.z}), authored.segments);
            detail.size *= Widening(detail.segments, authored.segments);
            break;
        case MeshShape::Torus: {
            // A part ring needs only its share of a full ring's faces along the arc.
            const float arcShare = std::clamp(authored.arcDegrees / 360.0f, 0.0f, 1.0f);
            detail.segments = SegmentsFor(size.x * arcShare, authored.segments);
            detail.tubeSegments =
                SegmentsFor(2.0f * authored.tubeRadius * pixelsPerUnit, authored.tubeSegments);
            detail.tubeRadius *= Widening(detail.tubeSegments, authored.tubeSegments);
            break;
        }
        case MeshShape::Box:
        case MeshShape::Plane:
            break;
    }
    return detail;
}

}  // namespace engine
