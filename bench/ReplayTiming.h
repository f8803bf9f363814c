#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "LoadRecorder.h"
#include "LoadRecording.h"
#include "RecordingReplay.h"
#include "ReplayDrift.h"
#include "ThreadCpuClock.h"

// A replay begins with agents at rest that plan their routes anew, where the game's were under way;
// its first frames are run untimed until the crowd walks as the game's did. Two seconds cover the
// path queue and the agents' acceleration.
constexpr int ReplayLeadInFrames = 120;

// Frames of replays of `recording`, for timing. The replay carries on from one benchmark run to the
// next (Google Benchmark calls a benchmark several times while it settles on an iteration count), and
// is started afresh, untimed, when it runs out.
template <class Replay>
class ReplayFrames {
public:
    explicit ReplayFrames(const LoadRecording& recording) : _recording(recording) { Restart(); }

    // Makes sure there is a next frame to replay, starting afresh with the clock paused if need be.
    void PrepareFrame(benchmark::State& state) {
        if (!_replay->Done()) return;
        state.PauseTiming();
        Restart();
        state.ResumeTiming();
    }
    void Frame() { _replay->Frame(); }

    void Time(benchmark::State& state) {
        for (auto _ : state) {
            PrepareFrame(state);
            Frame();
        }
        state.counters["bodies"] = static_cast<double>(_replay->BodyCount());
        state.counters["agents"] = _replay->AgentCount();
    }

private:
    void Restart() {
        _replay.reset();
        _replay = std::make_unique<Replay>(_recording);
        for (int i = 0; i < ReplayLeadInFrames; ++i) _replay->Frame();
    }

    const LoadRecording& _recording;
    std::unique_ptr<Replay> _replay;
};

// A running game whose frames are recorded as it plays them, with both replays following the
// recording a turn behind: timed in turns, the game and the libraries do the same frames' work.
// A stretch is recorded from where the game stands when it starts, and the replays lead in over its
// first frames, untimed; a stretch that has grown long is started afresh, so the replays stay near
// the game's crowd.
class FollowedGame {
public:
    // Frames in a row that each of the three plays in its turn: half a second of play at 60 fps, so
    // a busy moment of the machine (they last longer) still falls on all three alike, while each
    // works on caches filled by its own previous frame, as a game that plays frame after frame does.
    // Turns of single frames would start every frame in caches the other two had just filled.
    static constexpr int FramesPerTurn = 30;
    static constexpr int MaxStretchFrames = 1200;

    // `gameFrame` plays one frame and returns the processor seconds of it that were not the game's
    // (a bot's), which the timing leaves out.
    FollowedGame(std::function<double()> gameFrame,
                 std::function<std::unique_ptr<LoadRecorder>()> startRecording)
        : _gameFrame(std::move(gameFrame)), _startRecording(std::move(startRecording)) {}

    // Makes sure a stretch is under way, starting one if there is none or the last has grown long.
    void Prepare() {
        if (_recorder && _recorder->Recording().frames.size() < MaxStretchFrames) return;
        _raw.reset();
        _wrapped.reset();
        _recorder = _startRecording();
        for (int i = 0; i < ReplayLeadInFrames + FramesPerTurn; ++i) PlayGameFrame();
        const LoadRecording& recording = _recorder->Recording();
        // The crowd's slots, fixed for the stretch: room for twice the agents seen so far.
        const int capacity = std::max(recording.crowdCapacity, 2 * recording.PeakAgents());
        _raw = std::make_unique<RawReplay>(recording, capacity);
        _wrapped = std::make_unique<WrappedReplay>(recording, capacity);
        for (int i = 0; i < ReplayLeadInFrames; ++i) {
            _raw->Frame();
            _wrapped->Frame();
        }
        _rawDrift = {};
    }

    // The game's next frame, then its recording (not part of the frame).
    double TimedGameFrame() {
        const double start = ThreadCpuSeconds();
        const double notTheGame = _gameFrame();
        const double seconds = ThreadCpuSeconds() - start - notTheGame;
        _recorder->RecordFrame();
        return seconds;
    }
    double TimedRawFrame() {
        const double seconds = Timed([&] { _raw->Frame(); });
        _rawDrift.Compare(*_raw, _recorder->Recording().frames[_raw->FramesPlayed() - 1]);
        return seconds;
    }
    double TimedWrappedFrame() {
        return Timed([&] { _wrapped->Frame(); });
    }

    // How far the libraries-alone replay has stood from the game's bodies and agents in this stretch.
    const ReplayDrift& RawDrift() const { return _rawDrift; }

private:
    template <class Frame>
    static double Timed(Frame&& frame) {
        const double start = ThreadCpuSeconds();
        frame();
        return ThreadCpuSeconds() - start;
    }
    void PlayGameFrame() {
        _gameFrame();
        _recorder->RecordFrame();
    }

    std::function<double()> _gameFrame;
    std::function<std::unique_ptr<LoadRecorder>()> _startRecording;
    std::unique_ptr<LoadRecorder> _recorder;
    std::unique_ptr<RawReplay> _raw;
    std::unique_ptr<WrappedReplay> _wrapped;
    ReplayDrift _rawDrift;
};

// The game's frames and the two replays of the same frames measured in turns, each on the thread's
// processor clock. An iteration is one turn of each. Counters, in microseconds per frame: gameUs,
// wrappersUs (the libraries through the engine's wrappers), librariesUs (the libraries through their
// own API alone); and how far the libraries alone strayed from the game (see ReplayDrift).
inline void TimeInTurns(benchmark::State& state, FollowedGame& followed) {
    followed.Prepare();
    const auto turn = [](auto&& timedFrame) {
        double seconds = 0.0;
        for (int i = 0; i < FollowedGame::FramesPerTurn; ++i) seconds += timedFrame();
        return seconds;
    };
    const auto game = [&] { return followed.TimedGameFrame(); };
    const auto raw = [&] { return followed.TimedRawFrame(); };
    const auto wrapped = [&] { return followed.TimedWrappedFrame(); };
    double rawSeconds = 0.0, wrappedSeconds = 0.0, gameSeconds = 0.0;
    bool reversed = false;
    for (auto _ : state) {
        // Every other turn the other way round, so that none of them always follows the same one.
        if (reversed) {
            gameSeconds += turn(game);
            wrappedSeconds += turn(wrapped);
            rawSeconds += turn(raw);
        } else {
            rawSeconds += turn(raw);
            wrappedSeconds += turn(wrapped);
            gameSeconds += turn(game);
        }
        reversed = !reversed;
    }
    const double frames = static_cast<double>(state.iterations()) * FollowedGame::FramesPerTurn;
    state.counters["gameUs"] = gameSeconds * 1e6 / frames;
    state.counters["wrappersUs"] = wrappedSeconds * 1e6 / frames;
    state.counters["librariesUs"] = rawSeconds * 1e6 / frames;
    state.counters["agentDriftMean"] = followed.RawDrift().AgentMean();
    state.counters["bodyDriftMax"] = followed.RawDrift().bodyMax;
}

// Not timed: plays `recording` through both replays to the end and says whether they did the same
// work, as counters: body and agent counts of the game, the libraries alone and with the wrappers;
// whether the two replays end with every body and agent on the same spot; and how far, frame by frame
// after the lead-in, the libraries alone stood from where the game had its bodies and agents.
inline void CheckReplaysAgree(benchmark::State& state, const LoadRecording& recording) {
    for (auto _ : state) {
        RawReplay raw(recording);
        WrappedReplay wrapped(recording);
        ReplayDrift drift;
        while (raw.Frame())
            if (raw.FramesPlayed() > ReplayLeadInFrames)
                drift.Compare(raw, recording.frames[raw.FramesPlayed() - 1]);
        while (wrapped.Frame()) {
        }
        state.counters["gameBodies"] = static_cast<double>(recording.gameBodies);
        state.counters["rawBodies"] = static_cast<double>(raw.BodyCount());
        state.counters["wrappedBodies"] = static_cast<double>(wrapped.BodyCount());
        state.counters["gameAgents"] = recording.gameAgentsAtEnd;
        state.counters["rawAgents"] = raw.AgentCount();
        state.counters["wrappedAgents"] = wrapped.AgentCount();
        state.counters["rawPoseChecksum"] = raw.PoseChecksum();
        state.counters["wrappedPoseChecksum"] = wrapped.PoseChecksum();
        state.counters["rawCrowdChecksum"] = raw.CrowdChecksum();
        state.counters["wrappedCrowdChecksum"] = wrapped.CrowdChecksum();
        state.counters["samePoses"] =
            raw.PoseChecksum() == wrapped.PoseChecksum() && raw.CrowdChecksum() == wrapped.CrowdChecksum();
        state.counters["frames"] = static_cast<double>(recording.frames.size());
        state.counters["bodyDriftMax"] = drift.bodyMax;
        state.counters["agentDriftMean"] = drift.AgentMean();
        state.counters["agentDriftMax"] = drift.agentMax;
        state.counters["agentsMissing"] = static_cast<double>(drift.agentsMissing);
    }
}
