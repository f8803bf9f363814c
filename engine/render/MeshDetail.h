#pragma once

#include "engine/render/MeshDesc.h"

namespace engine {

// How finely a round mesh is worth building for the size it takes on screen. The template's segment
// counts are the most it is ever drawn with; a shape a few pixels across gets fewer faces, down to a
// floor that still reads as round and faceted, since faces much narrower than a few pixels cost
// triangles nobody can see. Shapes only a few pixels across (a guest's hands and limbs, a lamp far
// off) go down to four faces, widened to the width the round shape shows on average.
class MeshDetail {
public:
    // Width on screen, in pixels, that one face around a round shape is given at least.
    static constexpr float FacePixels = 5.0f;
    // Fewest faces around a round shape of TinyPixels or more across.
    static constexpr int LeastSegments = 6;
    // Below this many pixels across, four faces around.
    static constexpr float TinyPixels = 8.0f;
    static constexpr int TiniestSegments = 4;

    // `pixelsPerUnit` is how many screen pixels one unit of the mesh's own size spans at its nearest
    // drawn copy. Boxes and planes come back as they are.
    static MeshDesc ForScreen(const MeshDesc& authored, float pixelsPerUnit);

    // Faces a circle of `diameterPixels` across needs, even, between the floor for its size and
    // `authored`.
    static int SegmentsFor(float diameterPixels, int authored);
    // How much wider than the circle a shape of `segments` faces around is built when that is fewer
    // than the authored count allowed: an n-gon through the circle's points is narrower than the
    // circle by n sin(pi / n) / pi on average over the directions it is seen from.
    static float Widening(int segments, int authored);
    // Rings a capsule's cap needs along an arc of `arcPixels` from its pole to its middle, between 1
    // and `authored`: a cap a few pixels long reads the same as a cone.
    static int RingsFor(float arcPixels, int authored);
};

}  // namespace engine
