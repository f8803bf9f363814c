#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "BarePhysics.h"
#include "LoadRecording.h"
#include "engine/nav/NavCrowd.h"

// Bullet and DetourCrowd alone doing what a recorded game asked of them: the recorded physics world in
// a bare PhysicsWorld, stepped as often as the game stepped it with the wheel turned as far, and the
// recorded agents in a bare NavCrowd on the same mesh, joining, leaving and walking where the game's
// did. Each frame also asks every walker whether it has arrived, as the game's waiting tasks do.
class LibrariesReplay {
public:
    // A walker this close to its goal (units along its route) counts as there, as the game counts it.
    static constexpr float ArrivalRadius = 2.0f;

    explicit LibrariesReplay(const LoadRecording& recording)
        : _recording(recording),
          _physics(recording.physics),
          _crowd(recording.mesh, recording.crowdCapacity) {
        for (const LoadRecording::Agent& agent : recording.agents) Join(agent);
    }

    bool Done() const { return _next >= _recording.frames.size(); }

    // Replays the next recorded frame; false when there is none left.
    bool Frame() {
        if (Done()) return false;
        const LoadRecording::Frame& frame = _recording.frames[_next++];
        for (int step = 1; step <= frame.fixedSteps; ++step)
            _physics.Step(_degrees + (frame.wheelDegrees - _degrees) * static_cast<float>(step) /
                                         static_cast<float>(frame.fixedSteps));
        _degrees = frame.wheelDegrees;
        for (const LoadRecording::Agent& agent : frame.joined) Join(agent);
        for (LoadRecording::AgentKey key : frame.left) Leave(key);
        for (const LoadRecording::Goal& goal : frame.goals) Send(_agents.at(goal.key), goal.destination);
        for (auto& [key, agent] : _agents) {
            if (!agent.walking || _crowd.IsPathPending(agent.handle)) continue;
            agent.walking = _crowd.RemainingDistance(agent.handle) > ArrivalRadius;
        }
        _crowd.Update(frame.seconds);
        return true;
    }

    std::size_t BodyCount() const { return _physics.BodyCount(); }
    int AgentCount() const { return _crowd.AgentCount(); }

private:
    struct Agent {
        engine::NavAgentHandle handle;
        bool walking = false;
    };

    void Join(const LoadRecording::Agent& recorded) {
        Agent& agent = _agents[recorded.key];
        agent.handle = _crowd.AddAgent(recorded.position, recorded.params);
        if (recorded.destination) Send(agent, *recorded.destination);
    }

    void Leave(LoadRecording::AgentKey key) {
        _crowd.RemoveAgent(_agents.at(key).handle);
        _agents.erase(key);
    }

    void Send(Agent& agent, glm::vec3 destination) {
        _crowd.SetDestination(agent.handle, destination);
        agent.walking = true;
    }

    const LoadRecording& _recording;
    BarePhysics _physics;
    engine::NavCrowd _crowd;
    std::unordered_map<LoadRecording::AgentKey, Agent> _agents;
    std::size_t _next = 0;
    float _degrees = 0.0f;
};
