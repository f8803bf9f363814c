#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "LoadRecording.h"
#include "RecordingReplay.h"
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

// The game's frame and the two replays of its recorded load measured in turns, frame by frame, each
// on the thread's processor clock, so that a busy moment of the machine falls on all three alike.
// Counters, in microseconds per frame: gameUs, wrappersUs (the libraries through the engine's
// wrappers), librariesUs (the libraries through their own API alone).
template <class GameFrame>
void TimeInTurns(benchmark::State& state, GameFrame&& gameFrame, ReplayFrames<RawReplay>& raw,
                 ReplayFrames<WrappedReplay>& wrapped) {
    const auto timed = [](auto&& frame) {
        const double start = ThreadCpuSeconds();
        frame();
        return ThreadCpuSeconds() - start;
    };
    const auto rawFrame = [&] { raw.Frame(); };
    const auto wrappedFrame = [&] { wrapped.Frame(); };
    double rawSeconds = 0.0, wrappedSeconds = 0.0, gameSeconds = 0.0;
    bool reversed = false;
    for (auto _ : state) {
        raw.PrepareFrame(state);
        wrapped.PrepareFrame(state);
        // Every other frame the other way round, so that none of them always follows the same one.
        if (reversed) {
            gameSeconds += timed(gameFrame);
            wrappedSeconds += timed(wrappedFrame);
            rawSeconds += timed(rawFrame);
        } else {
            rawSeconds += timed(rawFrame);
            wrappedSeconds += timed(wrappedFrame);
            gameSeconds += timed(gameFrame);
        }
        reversed = !reversed;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["gameUs"] = gameSeconds * 1e6 / frames;
    state.counters["wrappersUs"] = wrappedSeconds * 1e6 / frames;
    state.counters["librariesUs"] = rawSeconds * 1e6 / frames;
}

// Not timed: plays `recording` through both replays to the end and says whether they did the same
// work, as counters: body and agent counts of the game, the libraries alone and with the wrappers,
// and whether the two replays end with every body and agent on the same spot.
inline void CheckReplaysAgree(benchmark::State& state, const LoadRecording& recording) {
    for (auto _ : state) {
        RawReplay raw(recording);
        WrappedReplay wrapped(recording);
        while (raw.Frame()) {
        }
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
    }
}
