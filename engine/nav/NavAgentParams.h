#pragma once

namespace engine {

// How one crowd agent moves and how much room it takes.
struct NavAgentParams {
    // Top walking speed, units per second.
    float speed = 3.5f;
    // Largest change of velocity, units per second squared.
    float acceleration = 8.0f;
    // Units; agents keep this far from each other and the mesh is cut this far from walls.
    float radius = 0.4f;
    // Units.
    float height = 2.0f;
};

}  // namespace engine
