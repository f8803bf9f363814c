#include <benchmark/benchmark.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "GreedyRun.h"
#include "LoadRecorder.h"
#include "ReplayTiming.h"
#include "ThreadCpuClock.h"
#include "bench/GameTypesAtStartUp.h"

// Headless fast-forward: game seconds per processor (and wall) second of the main scene played by the
// greedy bot, over 30 minutes by the program itself, and over 30 minutes and 3 hours played here the way
// the program plays it, beside Bullet and DetourCrowd alone doing the same run's work through their own
// API, which is the most any frame loop over them could reach, and through the engine's wrappers over
// them.
namespace {

// The run is recorded and replayed in stretches of ten seconds, each from a fresh copy of its start
// (and a lead-in before it, untimed).
constexpr int StretchFrames = 600;

// The program's own run, `state.range(0)` game seconds long.
void BM_FastForwardProgram(benchmark::State& state) {
    const std::string report =
        (std::filesystem::temp_directory_path() / "ferris-fastforward-report.json").string();
    const double runSeconds = static_cast<double>(state.range(0));
    for (auto _ : state) {
        const ChildProcess::Result run = ChildProcess::Run(
            {ChildProcess::Sibling("ferris-park"), "--headless", "--seconds", std::to_string(state.range(0)),
             "--bot", "greedy", "--seed", "1", "--report", report});
        if (run.exitCode != 0) {
            state.SkipWithError("ferris-park did not finish its run");
            return;
        }
        state.SetIterationTime(run.wallSeconds);
        state.counters["gameSecondsPerWallSecond"] = runSeconds / run.wallSeconds;
        state.counters["gameSecondsPerCpuSecond"] = runSeconds / run.cpuSeconds;
    }
    const nlohmann::json figures = nlohmann::json::parse(std::ifstream(report));
    state.counters["money"] = figures["money"].get<double>();
    state.counters["purchases"] = static_cast<double>(figures["purchases"].size());
}
BENCHMARK(BM_FastForwardProgram)
    ->Arg(1800)
    ->Arg(10800)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// Processor seconds the frames of `recording` after its lead-in take to replay, and how many.
struct ReplayTime {
    double cpu = 0.0;
    long frames = 0;
    ReplayTime& operator+=(const ReplayTime& other) {
        cpu += other.cpu;
        frames += other.frames;
        return *this;
    }
    // Processor seconds for `total` frames at the rate of those replayed.
    double For(long total) const { return frames > 0 ? cpu * static_cast<double>(total) / frames : 0.0; }
};

template <class Replay>
ReplayTime TimeReplay(const LoadRecording& recording, int leadIn) {
    Replay replay(recording);
    for (int i = 0; i < leadIn; ++i) replay.Frame();
    const double start = ThreadCpuSeconds();
    while (replay.Frame()) {
    }
    return {ThreadCpuSeconds() - start, static_cast<long>(recording.frames.size()) - leadIn};
}

// A stretch of the run being recorded, from a lead-in before it so that its replay finds the crowd
// under way when the stretch begins.
struct Stretch {
    std::unique_ptr<LoadRecorder> recorder;
    int leadIn = 0;
    int framesLeft = 0;
};

// The program's run played here, `seconds` long, its frames timed one by one (the bot's part in them
// too, as in the program; the replays between its stretches cool its caches, so the table takes the
// program's own figure), and every `sampleEvery`-th stretch of it replayed by the libraries alone
// and through the engine's wrappers: the libraries' limit for the whole run is their rate over the
// stretches replayed. A long run replays a sample of its stretches to keep the benchmark's length
// in bounds; the stretches are spread evenly over the run, early and late game alike.
void BM_FastForwardInProcess(benchmark::State& state) {
    const double runSeconds = static_cast<double>(state.range(0));
    const int sampleEvery = static_cast<int>(state.range(1));
    for (auto _ : state) {
        GreedyRun run;
        // The first frame starts the game and hangs its first gondola; the libraries' part of it is
        // left out of the sum, one frame of the run's hundred thousand.
        run.Frame();
        double gameCpu = 0.0;
        ReplayTime raw, wrapped;
        std::deque<Stretch> recording;
        const auto running = [&] { return run.Seconds() < runSeconds - 1e-4; };
        long frame = 0;
        for (; running(); ++frame) {
            const long stretch = frame / StretchFrames;
            const int toNextStretch = StretchFrames - static_cast<int>(frame % StretchFrames);
            if (frame == 0 || (toNextStretch == ReplayLeadInFrames && (stretch + 1) % sampleEvery == 0)) {
                const int leadIn = frame == 0 ? 0 : ReplayLeadInFrames;
                recording.push_back(
                    {std::make_unique<LoadRecorder>(run.app, *run.game), leadIn, leadIn + StretchFrames});
            }
            const double start = ThreadCpuSeconds();
            run.Frame();
            gameCpu += ThreadCpuSeconds() - start;
            for (Stretch& recorded : recording) {
                recorded.recorder->RecordFrame();
                --recorded.framesLeft;
            }
            if (recording.empty() || (recording.front().framesLeft > 0 && running())) continue;
            const LoadRecording done = recording.front().recorder->Take();
            raw += TimeReplay<RawReplay>(done, recording.front().leadIn);
            wrapped += TimeReplay<WrappedReplay>(done, recording.front().leadIn);
            recording.pop_front();
        }
        state.SetIterationTime(gameCpu);
        state.counters["gameSecondsPerCpuSecond"] = runSeconds / gameCpu;
        state.counters["librariesGameSecondsPerCpuSecond"] = runSeconds / raw.For(frame);
        state.counters["wrappedGameSecondsPerCpuSecond"] = runSeconds / wrapped.For(frame);
        state.counters["replayedShare"] = static_cast<double>(raw.frames) / static_cast<double>(frame);
        state.counters["money"] = static_cast<double>(run.game->Model().Money().Value());
    }
}
// 30 minutes with every stretch replayed; 3 hours (the late game at length) with every third.
BENCHMARK(BM_FastForwardInProcess)
    ->Args({1800, 1})
    ->Args({10800, 3})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
