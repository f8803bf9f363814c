#pragma once

namespace engine {

// The drawing steps of a frame. Each is on unless switched off, which shows what it costs.
struct RenderPasses {
    bool opaqueMeshes = true;  // everything solid but the floors
    bool floors = true;  // the planes the rest stands on
    bool sky = true;
    bool blobShadows = true;
    bool blendedMeshes = true;
    bool particles = true;  // cubes and sprites
};

}  // namespace engine
