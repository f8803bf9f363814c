#pragma once

#include <unordered_map>

#include "LoadRecording.h"
#include "engine/nav/NavCrowd.h"

// Recorded agents walked by a bare NavCrowd, the engine's wrapper over DetourCrowd, on the recorded
// mesh: DetourCrowd plus the wrapper, without the agents' components and the navigation system.
class WrappedCrowd {
public:
    WrappedCrowd(const LoadRecording& recording, int capacity)
        : _crowd(recording.mesh, capacity), _arrivalRadius(recording.arrivalRadius) {}

    void Join(const LoadRecording::Agent& recorded) {
        Agent& agent = _agents[recorded.key];
        agent.handle = _crowd.AddAgent(recorded.position, recorded.params);
        if (recorded.destination) Send(recorded.key, *recorded.destination);
    }

    void Leave(LoadRecording::AgentKey key) {
        _crowd.RemoveAgent(_agents.at(key).handle);
        _agents.erase(key);
    }

    void Send(LoadRecording::AgentKey key, const glm::vec3& destination) {
        Agent& agent = _agents.at(key);
        _crowd.SetDestination(agent.handle, destination);
        agent.walking = true;
    }

    // Every walker with its whole route planned is asked whether it has arrived, as the game's
    // waiting tasks ask.
    void CheckArrivals() {
        for (auto& [key, agent] : _agents) {
            if (!agent.walking || _crowd.IsPathPending(agent.handle)) continue;
            agent.walking = _crowd.RemainingDistance(agent.handle) > _arrivalRadius;
        }
    }

    void Update(float seconds) { _crowd.Update(seconds); }

    int AgentCount() const { return _crowd.AgentCount(); }

    // Where the agent that joined as `key` stands; false when it is not in the crowd.
    bool PositionOf(LoadRecording::AgentKey key, glm::vec3& position) const {
        const auto found = _agents.find(key);
        if (found == _agents.end()) return false;
        position = _crowd.Position(found->second.handle);
        return true;
    }

private:
    struct Agent {
        engine::NavAgentHandle handle;
        bool walking = false;
    };

    engine::NavCrowd _crowd;
    float _arrivalRadius;
    std::unordered_map<LoadRecording::AgentKey, Agent> _agents;
};
