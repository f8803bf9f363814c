#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "LoadRecording.h"
#include "RecordingReplay.h"

// A replay begins with agents at rest that plan their routes anew, where the game's were under way;
// its first frames are run untimed until the crowd walks as the game's did. Two seconds cover the
// path queue and the agents' acceleration.
constexpr int ReplayLeadInFrames = 120;

// Times frames of replays of `recording`, each replay started afresh (untimed) when it runs out.
template <class Replay>
void TimeReplayFrames(benchmark::State& state, const LoadRecording& recording) {
    std::unique_ptr<Replay> replay;
    const auto restart = [&] {
        replay = std::make_unique<Replay>(recording);
        for (int i = 0; i < ReplayLeadInFrames; ++i) replay->Frame();
    };
    restart();
    for (auto _ : state) {
        if (replay->Done()) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        replay->Frame();
    }
    state.counters["bodies"] = static_cast<double>(replay->BodyCount());
    state.counters["agents"] = replay->AgentCount();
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
