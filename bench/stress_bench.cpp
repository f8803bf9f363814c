#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "LoadRecorder.h"
#include "ReplayTiming.h"
#include "StressScene.h"

// How a frame's cost grows with the number of guests: the stress scene's park of wandering guests,
// against the same frames replayed through DetourCrowd's own API alone, and through the engine's
// crowd wrapper. The three are measured in turns, in rounds of a second; the table takes the rounds'
// medians.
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

std::unique_ptr<LoadRecorder> StartRecording(engine::Application& app) {
    auto recorder = std::make_unique<LoadRecorder>(app);
    recorder->SetArrivalRadius(WanderersArrivalRadius);
    return recorder;
}

struct StressLoad {
    explicit StressLoad(int guestCount)
        : guests(guestCount),
          scene(guestCount),
          recording(StartRecording(scene.app)->RecordFrames(RecordedFrames, [&] { scene.Frame(); })),
          followed([this] { return scene.Frame(), 0.0; }, [this] { return StartRecording(scene.app); }) {}
    int guests;
    StressScene scene;
    LoadRecording recording;  // for the replay check
    FollowedGame followed;
};

// One scene at a time, each park being large. Dropped before main returns, while what it leans on
// is still there.
std::unique_ptr<StressLoad> g_load;

StressLoad& TheStressLoad(int guests) {
    if (!g_load || g_load->guests != guests) {
        g_load.reset();
        g_load = std::make_unique<StressLoad>(guests);
    }
    return *g_load;
}

void StressInTurns(benchmark::State& state, int guests) {
    StressLoad& load = TheStressLoad(guests);
    TimeInTurns(state, load.followed);
    state.counters["agents"] = load.scene.Nav().Crowd()->AgentCount();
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
        for (int round = 0; round < RoundsFor(guests); ++round)
            Register("BM_StressInTurns" + count + "/round:" + std::to_string(round), StressInTurns, guests);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    g_load.reset();
    benchmark::Shutdown();
    return 0;
}
