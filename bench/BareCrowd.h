#pragma once

#include <glm/geometric.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavSystem.h"

// The agents of a running scene copied into a bare NavCrowd on the same mesh, where they stand,
// with their sizes, speeds and destinations: what DetourCrowd alone costs for the scene's guests.
// An agent under way walks to its destination and back to where it was copied from, for ever, so the
// crowd keeps as many walkers and as many standing agents as the scene had.
class BareCrowd {
public:
    // A walker this close to its goal (units along its route) counts as there, as the game counts it.
    static constexpr float ArrivalRadius = 2.0f;

    BareCrowd(engine::Scene& scene, const engine::NavSystem& nav)
        : _crowd(nav.SharedMesh(), nav.Crowd()->Capacity()) {
        const engine::NavCrowd& from = *nav.Crowd();
        for (engine::SceneObject* root : scene.RootObjects()) {
            for (engine::NavAgent* agent : root->GetComponentsInChildren<engine::NavAgent>()) {
                if (!agent->IsOnNavMesh()) continue;
                const glm::vec3 start = from.Position(agent->Handle());
                const engine::NavAgentHandle copy = _crowd.AddAgent(start, from.Params(agent->Handle()));
                const std::optional<glm::vec3> goal = from.Destination(agent->Handle());
                if (!goal) continue;
                _crowd.SetDestination(copy, *goal);
                if (from.IsPathPending(agent->Handle()) ||
                    from.RemainingDistance(agent->Handle()) > ArrivalRadius)
                    _walkers.push_back({copy, start, *goal});
            }
        }
    }

    // The arrival checks the game makes of its walkers, new goals for arrivals, the crowd update.
    void Frame(float dt) {
        for (Walker& walker : _walkers) {
            if (_crowd.IsPathPending(walker.agent) || _crowd.RemainingDistance(walker.agent) > ArrivalRadius)
                continue;
            std::swap(walker.from, walker.to);
            _crowd.SetDestination(walker.agent, walker.to);
        }
        _crowd.Update(dt);
    }

    int AgentCount() const { return _crowd.AgentCount(); }
    int WalkerCount() const { return static_cast<int>(_walkers.size()); }

private:
    struct Walker {
        engine::NavAgentHandle agent;
        glm::vec3 from, to;
    };

    engine::NavCrowd _crowd;
    std::vector<Walker> _walkers;
};
