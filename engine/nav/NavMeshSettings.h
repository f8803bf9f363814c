#pragma once

namespace engine {

// How Recast voxelises the walkable ground and what kind of walker the mesh is cut for. Lengths are
// in world units, areas in square world units, angles in degrees. The defaults suit a park of about
// 120 x 120 units walked by guests of radius 0.4: such a park builds in well under a tenth of a second.
struct NavMeshSettings {
    // Horizontal voxel size. Smaller is more exact around obstacles and slower to build (quadratic).
    float cellSize = 0.25f;
    // Vertical voxel size; walkable heights that are multiples of it come out exact.
    float cellHeight = 0.1f;

    // The walkable area is shrunk by this much away from walls and obstacles, so an agent of this
    // radius walking the mesh edge does not overlap them.
    float agentRadius = 0.4f;
    // Free height needed above the ground.
    float agentHeight = 2.0f;
    // Steps up to this height are walked over.
    float agentMaxClimb = 0.4f;
    // Steeper triangles are walls.
    float agentMaxSlope = 45.0f;

    // Islands smaller than this are dropped.
    float minRegionArea = 4.0f;
    // Regions smaller than this are merged into neighbours where possible.
    float mergeRegionArea = 25.0f;
    // Longest polygon edge along the mesh border; 0 means unlimited.
    float maxEdgeLength = 12.0f;
    // How far a simplified border may stray from the voxel outline.
    float maxEdgeError = 0.3f;
    // Height detail: sample spacing (0 turns the detail off) and allowed deviation.
    float detailSampleDistance = 1.5f;
    float detailSampleMaxError = 0.1f;
};

}  // namespace engine
