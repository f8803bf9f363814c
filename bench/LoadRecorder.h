#pragma once

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "LoadRecording.h"
#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "field/Field.h"
#include "game/Game.h"

// Records a LoadRecording from a running game by looking at its physics and its crowd: made before
// a stretch of frames, told after each one. A frame is recorded once the game has played it, so a
// replay may follow a recording still being made, a few frames behind. Looking reads the crowd and
// the bodies alone, outside any timing, and leaves the scene's objects untouched, so the game's
// next frame finds its memory much as its last one left it.
class LoadRecorder {
public:
    LoadRecorder(engine::Application& app, const Game& game) : LoadRecorder(app, &game) {}
    // For a scene without a game or a wheel: its crowd only.
    explicit LoadRecorder(engine::Application& app) : LoadRecorder(app, nullptr) {}

    void RecordFrame() {
        const engine::NavCrowd& crowd = Crowd();
        LoadRecording::Frame frame{_app.GetWorld().GetTime().DeltaTime(),
                                   _app.Loop().FixedStepsLastFrame(),
                                   TurnedDegrees(),
                                   {},
                                   {},
                                   {},
                                   BodyPositions(),
                                   {}};
        ++_frame;
        for (const engine::NavAgentHandle handle : crowd.Agents()) {
            Known& known = KnownOf(handle);
            const glm::vec3 position = crowd.Position(handle);
            if (known.generation != handle.generation) {
                if (known.generation != 0) Leave(known, frame);
                known = {handle.generation, NewKey(), _frame, crowd.Destination(handle)};
                frame.joined.push_back({known.key, position, crowd.Params(handle), known.destination});
            } else {
                known.seenIn = _frame;
                const std::optional<glm::vec3> destination = crowd.Destination(handle);
                if (destination && !Same(destination, known.destination)) {
                    frame.goals.push_back({known.key, *destination});
                    known.destination = destination;
                }
            }
            frame.walkers.push_back({known.key, position});
        }
        for (Known& known : _known)
            if (known.generation != 0 && known.seenIn != _frame) Leave(known, frame);
        _recording.frames.push_back(std::move(frame));
        _recording.gameAgentsAtEnd = crowd.AgentCount();
    }

    // How near its goal a walker counts as there (see LoadRecording::arrivalRadius).
    void SetArrivalRadius(float radius) { _recording.arrivalRadius = radius; }

    const LoadRecording& Recording() const { return _recording; }
    // Leaves the recorder's own recording moved-from, so neither Recording nor RecordFrame is
    // meaningful afterwards.
    LoadRecording Take() { return std::move(_recording); }

    // Plays `frames` frames with `playFrame`, recording each, and gives the recording.
    template <class PlayFrame>
    LoadRecording RecordFrames(int frames, PlayFrame playFrame) {
        // The frame is played first because RecordFrame reads its results; with zero frames the
        // recording holds just the starting state.
        for (int i = 0; i < frames; ++i) {
            playFrame();
            RecordFrame();
        }
        return Take();
    }

private:
    LoadRecorder(engine::Application& app, const Game* game) : _app(app), _game(game) {
        const engine::PhysicsWorld& physics = app.FindSystem<engine::PhysicsSystem>()->World();
        if (game != nullptr)
            _recording.physics = PhysicsSnapshot::Take(app.GetScene(), physics,
                                                       *game->ActiveField()->FerrisWheel(), &_bodyIds);
        _recording.gameBodies = physics.BodyCount();
        _recording.mesh = app.FindSystem<engine::NavSystem>()->SharedMesh();
        const engine::NavCrowd& crowd = Crowd();
        _recording.crowdCapacity = crowd.Capacity();
        _recording.gameAgentsAtEnd = crowd.AgentCount();
        _lastPhase = game != nullptr ? game->CurrentCycleOffset() : 0.0;
        for (const engine::NavAgentHandle handle : crowd.Agents()) {
            Known& known = KnownOf(handle);
            known = {handle.generation, NewKey(), _frame, crowd.Destination(handle)};
            _recording.agents.push_back(
                {known.key, crowd.Position(handle), crowd.Params(handle), known.destination});
        }
    }

    // What was last seen of the agent in one slot of the game's crowd.
    struct Known {
        std::uint32_t generation = 0;  // of the handle seen there; 0 for none
        LoadRecording::AgentKey key = 0;
        long seenIn = 0;  // frame number
        std::optional<glm::vec3> destination;
    };

    const engine::NavCrowd& Crowd() const { return *_app.FindSystem<engine::NavSystem>()->Crowd(); }

    Known& KnownOf(engine::NavAgentHandle handle) {
        if (handle.index >= _known.size()) _known.resize(handle.index + 1);
        return _known[handle.index];
    }

    static void Leave(Known& known, LoadRecording::Frame& frame) {
        frame.left.push_back(known.key);
        known = {};
    }

    // The game keeps its phase in [0, 1); a frame turns the wheel by less than a turn, so the frames'
    // wrapped steps add up to the angle turned since the start.
    float TurnedDegrees() {
        if (_game == nullptr) return 0.0f;
        const double phase = _game->CurrentCycleOffset();
        const double step = phase - _lastPhase;
        // Subtracting the floor wraps a step past the end of the cycle: from 0.98 to 0.03 the
        // difference is -0.95, its floor -1, and the step 0.05, or 18 degrees. Calling this again
        // within a frame adds 0.
        _turns += step - std::floor(step);
        _lastPhase = phase;
        return static_cast<float>(_turns * 360.0);
    }
    LoadRecording::AgentKey NewKey() { return _nextKey++; }

    std::vector<glm::vec3> BodyPositions() const {
        const engine::PhysicsWorld& physics = _app.FindSystem<engine::PhysicsSystem>()->World();
        std::vector<glm::vec3> positions;
        positions.reserve(_bodyIds.size());
        for (const engine::BodyId id : _bodyIds)
            positions.push_back(physics.IsValid(id) ? physics.GetPose(id).position
                                                    : glm::vec3(std::numeric_limits<float>::quiet_NaN()));
        return positions;
    }

    static bool Same(const std::optional<glm::vec3>& a, const std::optional<glm::vec3>& b) {
        // Two empty destinations are equal, and set ones must match exactly in x, y and z, so the
        // slightest move of a goal counts as a new one.
        return a.has_value() == b.has_value() && (!a || glm::all(glm::equal(*a, *b)));
    }

    engine::Application& _app;
    const Game* _game;
    LoadRecording _recording;
    std::vector<engine::BodyId> _bodyIds;  // the game's body of each in the snapshot
    double _lastPhase = 0.0;
    double _turns = 0.0;
    LoadRecording::AgentKey _nextKey = 0;
    long _frame = 0;
    std::vector<Known> _known;  // by the crowd's slot index
};
