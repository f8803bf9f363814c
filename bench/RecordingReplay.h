#pragma once

#include <algorithm>
#include <cstddef>
#include <glm/vec3.hpp>

#include "LoadRecording.h"
#include "RawBulletWorld.h"
#include "RawDetourCrowd.h"
#include "WrappedCrowd.h"
#include "WrappedPhysics.h"

// A recorded game's physics and crowd work done again without the game: the physics stepped as often
// as the game stepped it with the wheel turned as far, the agents joining, leaving and walking where
// the game's did, and each frame every walker asked whether it has arrived, as the game's waiting
// tasks ask. `Physics` and `Crowd` say through what: the libraries' own API alone (RawReplay), or
// the engine's wrappers over them (WrappedReplay). Both get the same calls in the same order.
template <class Physics, class Crowd>
class RecordingReplay {
public:
    // `capacity`: the crowd's agent slots; by default room for every agent of the recording from the
    // start: a crowd that grows re-adds its agents, which the game's crowd may do at other moments.
    explicit RecordingReplay(const LoadRecording& recording, int capacity = 0)
        : _recording(recording),
          _physics(recording.physics),
          _crowd(recording,
                 capacity > 0 ? capacity : std::max(recording.crowdCapacity, recording.PeakAgents())) {
        for (const LoadRecording::Agent& agent : recording.agents) _crowd.Join(agent);
    }

    // Whether every frame recorded so far has been replayed (a recording may still be growing).
    bool Done() const { return _next >= _recording.frames.size(); }
    std::size_t FramesPlayed() const { return _next; }

    // Replays the next recorded frame; false when there is none left.
    bool Frame() {
        if (Done()) return false;
        const LoadRecording::Frame& frame = _recording.frames[_next++];
        for (int step = 1; step <= frame.fixedSteps; ++step)
            _physics.Step(_degrees + (frame.wheelDegrees - _degrees) * static_cast<float>(step) /
                                         static_cast<float>(frame.fixedSteps));
        _degrees = frame.wheelDegrees;
        for (const LoadRecording::Agent& agent : frame.joined) _crowd.Join(agent);
        for (LoadRecording::AgentKey key : frame.left) _crowd.Leave(key);
        for (const LoadRecording::Goal& goal : frame.goals) _crowd.Send(goal.key, goal.destination);
        _crowd.CheckArrivals();
        _crowd.Update(frame.seconds);
        return true;
    }

    std::size_t BodyCount() const { return _physics.BodyCount(); }
    int AgentCount() const { return _crowd.AgentCount(); }

    // Sums of where the bodies and the agents stand, each weighted by its place in the recording, so
    // that two replays that end on the same poses give the same sums.
    double PoseChecksum() const {
        double sum = 0.0;
        for (std::size_t i = 0; i < _recording.physics.bodies.size(); ++i) {
            const engine::Pose pose = _physics.PoseOf(i);
            const double weight = static_cast<double>(i + 1);
            sum += weight *
                   (pose.position.x + 2.0 * pose.position.y + 3.0 * pose.position.z + 5.0 * pose.rotation.w +
                    7.0 * pose.rotation.x + 11.0 * pose.rotation.y + 13.0 * pose.rotation.z);
        }
        return sum;
    }
    double CrowdChecksum() const {
        double sum = 0.0;
        for (LoadRecording::AgentKey key = 0; key < _recording.KeyCount(); ++key) {
            glm::vec3 position;
            if (!_crowd.PositionOf(key, position)) continue;
            sum += static_cast<double>(key + 1) * (position.x + 2.0 * position.y + 3.0 * position.z);
        }
        return sum;
    }

    const Physics& PhysicsPart() const { return _physics; }
    const Crowd& CrowdPart() const { return _crowd; }

private:
    const LoadRecording& _recording;
    Physics _physics;
    Crowd _crowd;
    std::size_t _next = 0;
    float _degrees = 0.0f;
};

using RawReplay = RecordingReplay<RawBulletWorld, RawDetourCrowd>;
using WrappedReplay = RecordingReplay<WrappedPhysics, WrappedCrowd>;
