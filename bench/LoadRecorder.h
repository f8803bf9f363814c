/*
 * Turns a live scene into a replayable log by comparing successive looks at it. The constructor
 * stores the starting mesh, crowd and, given a game, physics, and hands a key to each agent it
 * finds. After that RecordFrame looks at the crowd again and writes down only what differs from
 * the last look: joins, departures and new goals. _known and _destinations hold that last look,
 * while _lastPhase and _turns do the same for the wheel. RecordFrame has to run once after each
 * played frame, and Take comes last because it moves the log out.
 */
#pragma once

#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <utility>
#include <vector>

#include "LoadRecording.h"
#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "field/Field.h"
#include "game/Game.h"

// Records a LoadRecording from a running game by looking at its physics and its agents: made before a
// stretch of frames, told after each one. Looking costs a walk over the scene, outside any timing.
class LoadRecorder {
public:
    LoadRecorder(engine::Application& app, const Game& game) : LoadRecorder(app, &game) {}
    // For a scene without a game or a wheel: its crowd only.
    explicit LoadRecorder(engine::Application& app) : LoadRecorder(app, nullptr) {}

    // Time, fixed steps and wheel angle are read as they stand after the latest frame, so a
    // skipped call loses that frame's steps and a second call counts them twice.
    void RecordFrame() {
        LoadRecording::Frame frame{_app.GetWorld().GetTime().DeltaTime(),
                                   _app.Loop().FixedStepsLastFrame(),
                                   TurnedDegrees(),
                                   {},
                                   {},
                                   {}};
        // Ids pair slot with generation, so a slot that goes from generation 1 to 2 between two
        // looks gives one departure and one join, under different keys.
        std::map<Id, LoadRecording::AgentKey> stillThere;
        for (const Seen& seen : Look()) {
            auto known = _known.find(seen.id);
            if (known == _known.end()) {
                const LoadRecording::AgentKey key = NewKey();
                frame.joined.push_back(Describe(seen, key));
                stillThere[seen.id] = key;
                _destinations[key] = seen.destination;
                continue;
            }
            const LoadRecording::AgentKey key = known->second;
            stillThere[seen.id] = key;
            // Only a set destination that differs from the remembered one becomes a goal; an agent
            // whose destination is now empty adds nothing here.
            if (seen.destination && !Same(seen.destination, _destinations[key])) {
                frame.goals.push_back({key, *seen.destination});
                _destinations[key] = seen.destination;
            }
        }
        // Whoever the last look held and this one lacks has left. This must run before _known is
        // replaced.
        for (const auto& [id, key] : _known)
            if (!stillThere.count(id)) {
                frame.left.push_back(key);
                _destinations.erase(key);
            }
        _known = std::move(stillThere);
        _recording.frames.push_back(std::move(frame));
        // Overwritten each time, so the count that remains belongs to the last recorded frame.
        _recording.gameAgentsAtEnd = _app.FindSystem<engine::NavSystem>()->Crowd()->AgentCount();
    }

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
    // Without a game the physics snapshot stays empty and its wheel index -1, yet gameBodies still
    // counts the scene's bodies.
    LoadRecorder(engine::Application& app, const Game* game) : _app(app), _game(game) {
        const auto& nav = *app.FindSystem<engine::NavSystem>();
        const engine::PhysicsWorld& physics = app.FindSystem<engine::PhysicsSystem>()->World();
        if (game != nullptr)
            _recording.physics =
                PhysicsSnapshot::Take(app.GetScene(), physics, *game->ActiveField()->FerrisWheel());
        _recording.gameBodies = physics.BodyCount();
        _recording.mesh = nav.SharedMesh();
        _recording.crowdCapacity = nav.Crowd()->Capacity();
        _recording.gameAgentsAtEnd = nav.Crowd()->AgentCount();
        _lastPhase = game != nullptr ? game->CurrentCycleOffset() : 0.0;
        // The assignment inside the call registers the key in _known and passes the same key on to
        // the description.
        for (const Seen& seen : Look())
            _recording.agents.push_back(Describe(seen, _known[seen.id] = NewKey()));
        // Needs _known filled by the loop above, since it looks each id up with at(), which throws
        // for an unknown one.
        _destinations = CurrentDestinations();
    }

    using Id = std::pair<std::uint32_t, std::uint32_t>;  // a crowd handle's slot and generation
    struct Seen {
        Id id;
        glm::vec3 position;
        engine::NavAgentParams params;
        std::optional<glm::vec3> destination;
    };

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

    std::vector<Seen> Look() const {
        const engine::NavCrowd& crowd = *_app.FindSystem<engine::NavSystem>()->Crowd();
        std::vector<Seen> seen;
        for (engine::SceneObject* root : _app.GetScene().RootObjects())
            for (engine::NavAgent* agent : root->GetComponentsInChildren<engine::NavAgent>()) {
                const engine::NavAgentHandle handle = agent->Handle();
                // Agents whose handle is not in the crowd are passed over, so the queries below
                // are asked only about agents it holds.
                if (!crowd.Contains(handle)) continue;
                seen.push_back({{handle.index, handle.generation},
                                crowd.Position(handle),
                                crowd.Params(handle),
                                crowd.Destination(handle)});
            }
        return seen;
    }

    std::map<LoadRecording::AgentKey, std::optional<glm::vec3>> CurrentDestinations() const {
        std::map<LoadRecording::AgentKey, std::optional<glm::vec3>> destinations;
        for (const Seen& seen : Look()) destinations[_known.at(seen.id)] = seen.destination;
        return destinations;
    }

    static LoadRecording::Agent Describe(const Seen& seen, LoadRecording::AgentKey key) {
        return {key, seen.position, seen.params, seen.destination};
    }

    static bool Same(const std::optional<glm::vec3>& a, const std::optional<glm::vec3>& b) {
        // Two empty destinations are equal, and set ones must match exactly in x, y and z, so the
        // slightest move of a goal counts as a new one.
        return a.has_value() == b.has_value() && (!a || glm::all(glm::equal(*a, *b)));
    }

    engine::Application& _app;
    const Game* _game;
    LoadRecording _recording;
    double _lastPhase = 0.0;
    double _turns = 0.0;
    LoadRecording::AgentKey _nextKey = 0;
    // After the constructor and after each RecordFrame, the keys held here are the same ones that
    // index _destinations.
    std::map<Id, LoadRecording::AgentKey> _known;
    std::map<LoadRecording::AgentKey, std::optional<glm::vec3>> _destinations;
};
