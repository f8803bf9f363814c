#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "LoadRecording.h"
#include "RecordingReplay.h"

// A replay begins with agents at rest that plan their routes anew, where the game's were under way;
// its first frames are run untimed until the crowd walks as the game's did. Two seconds cover the
// path queue and the agents' acceleration.
constexpr int ReplayLeadInFrames = 120;

// Times frames of replays of `recording`. The replay carries on from one benchmark run to the next
// (Google Benchmark calls a benchmark several times while it settles on an iteration count), and is
// started afresh, untimed, when it runs out.
template <class Replay>
class ReplayFrames {
public:
    explicit ReplayFrames(const LoadRecording& recording) : _recording(recording) { Restart(); }

    void Time(benchmark::State& state) {
        for (auto _ : state) {
            if (_replay->Done()) {
                state.PauseTiming();
                Restart();
                state.ResumeTiming();
            }
            _replay->Frame();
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
