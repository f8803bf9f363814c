#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <random>
#include <vector>

#include "engine/nav/NavAgentHandle.h"
#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"

// A park of wandering walkers on a bare NavCrowd: `count` agents at random spots of a rectangle
// centred on the origin, each sent to another random spot when it arrives. What DetourCrowd alone
// costs for a crowd of wandering guests.
struct CrowdPark {
    static constexpr float Step = 1.0f / 60.0f;
    static constexpr float ArrivalRadius = 0.5f;

    CrowdPark(std::shared_ptr<engine::NavMesh> mesh, int count, const engine::NavAgentParams& params,
              glm::vec2 areaSize)
        : crowd(std::move(mesh)), area(areaSize) {
        for (int i = 0; i < count; ++i) {
            agents.push_back(crowd.AddAgent(RandomSpot(), params));
            crowd.SetDestination(agents.back(), RandomSpot());
        }
        // Let the path queue plan everyone's first route before measuring.
        for (int i = 0; i < 300; ++i) Frame();
    }

    // Arrival checks, new spots for arrivals, the crowd update.
    void Frame() {
        for (engine::NavAgentHandle agent : agents)
            if (!crowd.IsPathPending(agent) && crowd.RemainingDistance(agent) <= ArrivalRadius)
                crowd.SetDestination(agent, RandomSpot());
        crowd.Update(Step);
    }

    glm::vec3 RandomSpot() {
        std::uniform_real_distribution<float> x(-0.5f * area.x, 0.5f * area.x),
            z(-0.5f * area.y, 0.5f * area.y);
        const float spotX = x(random);
        const float spotZ = z(random);
        return {spotX, 0.0f, spotZ};
    }

    std::mt19937 random{12345};
    engine::NavCrowd crowd;
    glm::vec2 area;
    std::vector<engine::NavAgentHandle> agents;
};
