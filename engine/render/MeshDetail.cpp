#include "engine/render/MeshDetail.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/MeshBuilder.h"

namespace engine {

int MeshDetail::SegmentsFor(float diameterPixels, int authored) {
    if (authored <= LeastSegments) return authored;
    const float faces = std::numbers::pi_v<float> * diameterPixels / FacePixels;
    if (!(faces < static_cast<float>(authored))) return authored;
    // Even counts keep shapes symmetric left to right and give spheres whole rings.
    const int even = 2 * static_cast<int>(std::lround(faces * 0.5f));
    return std::clamp(even, LeastSegments, authored);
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
            break;
        case MeshShape::Capsule: {
            detail.segments = SegmentsFor(size.x, authored.segments);
            // A cap is a quarter circle from the pole to the middle, a quarter of the way round.
            const int rings =
                RingsFor(0.25f * std::numbers::pi_v<float> * size.x, MeshBuilder::CapRings(authored));
            if (rings < MeshBuilder::CapRings(authored)) detail.capRings = rings;
            break;
        }
        case MeshShape::Sphere:
            detail.segments = SegmentsFor(std::max({size.x, size.y, size.z}), authored.segments);
            break;
        case MeshShape::Torus: {
            // A part ring needs only its share of a full ring's faces along the arc.
            const float arcShare = std::clamp(authored.arcDegrees / 360.0f, 0.0f, 1.0f);
            detail.segments = SegmentsFor(size.x * arcShare, authored.segments);
            detail.tubeSegments =
                SegmentsFor(2.0f * authored.tubeRadius * pixelsPerUnit, authored.tubeSegments);
            break;
        }
        case MeshShape::Box:
        case MeshShape::Plane:
            break;
    }
    return detail;
}

}  // namespace engine
