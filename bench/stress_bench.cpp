#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

#include "LoadRecorder.h"
#include "ReplayTiming.h"
#include "StressScene.h"

// How a frame's cost grows with the number of guests: the stress scene's park of wandering guests,
// against the same stretch of it recorded and replayed through DetourCrowd's own API alone, and
// through the engine's crowd wrapper. The three are measured in turns, round after round, so that
// a busy moment of the machine falls on all of them alike; the table takes the rounds' medians.
namespace {

// Ten seconds: an average walk between two spots of the park takes about fifteen, so many guests
// arrive and set off again in it.
constexpr int RecordedFrames = 600;
// The wanderers' arrival radius in Stress.scene.json.
constexpr float WanderersArrivalRadius = 0.5f;
constexpr int GuestCounts[] = {100, 1000, 5000};

int RoundsFor(int guests) {
    return guests >= 1000 ? 9 : 3;
}

struct StressLoad {
    explicit StressLoad(int guestCount) : guests(guestCount), scene(guestCount) {
        LoadRecorder recorder(scene.app);
        for (int i = 0; i < RecordedFrames; ++i) {
            scene.Frame();
            recorder.RecordFrame();
        }
        recording = recorder.Take();
        recording.arrivalRadius = WanderersArrivalRadius;
        raw = std::make_unique<ReplayFrames<RawReplay>>(recording);
        wrapped = std::make_unique<ReplayFrames<WrappedReplay>>(recording);
    }
    int guests;
    StressScene scene;
    LoadRecording recording;
    std::unique_ptr<ReplayFrames<RawReplay>> raw;
    std::unique_ptr<ReplayFrames<WrappedReplay>> wrapped;
};

// One scene at a time: scenes still share process-wide state (clock, random, parameters). Dropped
// before main returns, while what it leans on is still there.
std::unique_ptr<StressLoad> g_load;

StressLoad& TheStressLoad(int guests) {
    if (!g_load || g_load->guests != guests) {
        g_load.reset();
        g_load = std::make_unique<StressLoad>(guests);
    }
    return *g_load;
}

void StressSceneFrame(benchmark::State& state, int guests) {
    StressScene& scene = TheStressLoad(guests).scene;
    for (auto _ : state) scene.Frame();
    state.counters["agents"] = scene.Nav().Crowd()->AgentCount();
}

void StressCrowdAlone(benchmark::State& state, int guests) {
    TheStressLoad(guests).raw->Time(state);
}

void StressCrowdWithWrapper(benchmark::State& state, int guests) {
    TheStressLoad(guests).wrapped->Time(state);
}

void StressReplaysAgree(benchmark::State& state, int guests) {
    CheckReplaysAgree(state, TheStressLoad(guests).recording);
}

void Register(const std::string& name, void (*measure)(benchmark::State&, int), int guests) {
    benchmark::RegisterBenchmark(name.c_str(), measure, guests)
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(1.0)
        ->Repetitions(1);
}

}  // namespace

int main(int argc, char** argv) {
    for (int guests : GuestCounts) {
        const std::string count = "/" + std::to_string(guests);
        benchmark::RegisterBenchmark(("BM_StressReplaysAgree" + count).c_str(), StressReplaysAgree, guests)
            ->Iterations(1)
            ->Repetitions(1);
        for (int round = 0; round < RoundsFor(guests); ++round) {
            const std::string suffix = count + "/round:" + std::to_string(round);
            // Every other round in the opposite order, so that neither side always goes first.
            const std::pair<const char*, void (*)(benchmark::State&, int)> measures[] = {
                {"BM_StressCrowdAlone", StressCrowdAlone},
                {"BM_StressCrowdWithWrapper", StressCrowdWithWrapper},
                {"BM_StressSceneFrame", StressSceneFrame}};
            for (int i = 0; i < 3; ++i) {
                const auto& [name, measure] = measures[round % 2 == 0 ? i : 2 - i];
                Register(name + suffix, measure, guests);
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    g_load.reset();
    benchmark::Shutdown();
    return 0;
}
