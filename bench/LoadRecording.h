#pragma once

#include <algorithm>
#include <cstddef>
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
// a new destination, and where the game's bodies and agents stood after it. Replayed on bare
// libraries, it makes them do the game's work alone.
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
    struct Walker {
        AgentKey key;
        glm::vec3 position;
    };
    struct Frame {
        float seconds;  // frame time
        int fixedSteps;
        float wheelDegrees;  // turned since the start, at the end of the frame
        std::vector<Agent> joined;
        std::vector<AgentKey> left;
        std::vector<Goal> goals;
        // Where the game had them at the end of the frame: each body of the snapshot by its index
        // (its own origin; a body the game no longer had is left out of the comparison as NaN), and
        // every agent in the crowd.
        std::vector<glm::vec3> bodies;
        std::vector<Walker> walkers;
    };

    PhysicsSnapshot physics;
    std::shared_ptr<engine::NavMesh> mesh;
    int crowdCapacity = 64;
    // A walker this close to its goal (units along its route) counts as there, as the game counts it.
    float arrivalRadius = 2.0f;
    std::vector<Agent> agents;  // in the crowd at the start
    std::vector<Frame> frames;
    // The game's own counts, to check a replay against: bodies at the start, agents after the last frame.
    std::size_t gameBodies = 0;
    int gameAgentsAtEnd = 0;

    float Seconds() const {
        float seconds = 0.0f;
        for (const Frame& frame : frames) seconds += frame.seconds;
        return seconds;
    }

    // The most agents in the crowd at once.
    int PeakAgents() const {
        int now = static_cast<int>(agents.size()), peak = now;
        for (const Frame& frame : frames) {
            now += static_cast<int>(frame.joined.size());
            peak = std::max(peak, now);
            now -= static_cast<int>(frame.left.size());
        }
        return peak;
    }

    // Keys run from 0 to this, one per agent that was ever in the crowd.
    AgentKey KeyCount() const {
        AgentKey count = 0;
        for (const Agent& agent : agents) count = std::max(count, agent.key + 1);
        for (const Frame& frame : frames)
            for (const Agent& agent : frame.joined) count = std::max(count, agent.key + 1);
        return count;
    }
};
