#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>

#include "LoadRecording.h"

// How far a replay's bodies and agents stand from where the game had them, frame by frame: what
// says that the libraries alone walked the game's agents and swung its gondolas, not merely as many.
struct ReplayDrift {
    double bodyMax = 0.0;  // units, over every body and frame compared
    double agentSum = 0.0;
    double agentMax = 0.0;
    long agentsCompared = 0;
    long agentsMissing = 0;  // in the game's crowd, not in the replay's
    int frames = 0;

    // After the replay has played `frame`.
    template <class Replay>
    void Compare(const Replay& replay, const LoadRecording::Frame& frame) {
        ++frames;
        for (std::size_t body = 0; body < frame.bodies.size(); ++body) {
            const glm::vec3 game = frame.bodies[body];
            if (std::isnan(game.x)) continue;
            const double distance = glm::distance(game, replay.PhysicsPart().PoseOf(body).position);
            bodyMax = std::max(bodyMax, distance);
        }
        for (const LoadRecording::Walker& walker : frame.walkers) {
            glm::vec3 position;
            if (!replay.CrowdPart().PositionOf(walker.key, position)) {
                ++agentsMissing;
                continue;
            }
            const double distance = glm::distance(walker.position, position);
            agentSum += distance;
            agentMax = std::max(agentMax, distance);
            ++agentsCompared;
        }
    }

    double AgentMean() const {
        return agentsCompared > 0 ? agentSum / static_cast<double>(agentsCompared) : 0.0;
    }
};
