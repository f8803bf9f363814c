#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "PhysicsSnapshot.h"
#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavMesh.h"

// What a running game asked of Bullet and DetourCrowd over a stretch of frames: the physics world and
// the crowd as they stood at its start, then frame by frame how many fixed steps ran and how far the
// wheel had turned, which agents joined (where, how big and fast, where to), which left and which got
// a new destination. Replayed on bare libraries, it makes them do the game's work alone.
struct LoadRecording {
    using AgentKey = std::uint32_t;  // one per agent that ever joined, never reused

    struct Agent {
        AgentKey key;
        glm::vec3 position;
        engine::NavAgentParams params;
        std::optional<glm::vec3> destination;
    };
    struct Goal {
        AgentKey key;
        glm::vec3 destination;
    };
    struct Frame {
        float seconds;  // frame time
        int fixedSteps;
        float wheelDegrees;  // turned since the start, at the end of the frame
        std::vector<Agent> joined;
        std::vector<AgentKey> left;
        std::vector<Goal> goals;
    };

    PhysicsSnapshot physics;
    std::shared_ptr<engine::NavMesh> mesh;
    int crowdCapacity = 64;
    std::vector<Agent> agents;  // in the crowd at the start
    std::vector<Frame> frames;

    float Seconds() const {
        float seconds = 0.0f;
        for (const Frame& frame : frames) seconds += frame.seconds;
        return seconds;
    }
};
