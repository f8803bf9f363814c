#pragma once

#include "engine/render/MeshDesc.h"

namespace engine {

// How finely a round mesh is worth building for the size it takes on screen. The template's segment
// counts are the most it is ever drawn with; a shape a few pixels across gets fewer faces, down to a
// floor that still reads as round and faceted, since faces much narrower than a few pixels cost
// triangles nobody can see.
class MeshDetail {
public:
    // Width on screen, in pixels, that one face around a round shape is given at least.
    static constexpr float FacePixels = 5.0f;
    // Fewest faces around any round shape: fewer visibly shrink small spheres (lamps) and thin tubes.
    static constexpr int LeastSegments = 6;

    // `pixelsPerUnit` is how many screen pixels one unit of the mesh's own size spans at its nearest
    // drawn copy. Boxes and planes come back as they are.
    static MeshDesc ForScreen(const MeshDesc& authored, float pixelsPerUnit);

    // Faces a circle of `diameterPixels` across needs, even, between LeastSegments and `authored`.
    static int SegmentsFor(float diameterPixels, int authored);
    // Rings a capsule's cap needs along an arc of `arcPixels` from its pole to its middle, between 1
    // and `authored`: a cap a few pixels long reads the same as a cone.
    static int RingsFor(float arcPixels, int authored);
};

}  // namespace engine
