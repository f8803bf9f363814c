#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"

// Start to first frame and peak memory: ferris-park showing its first frame of the main scene,
// written out with --screenshot-at 0 and the program then ending, beside a bare SDL2 + OpenGL + Dear
// ImGui program (bare_window) that opens the same kind of window, draws one ImGui frame and writes it
// out the same way. Both run offscreen in software, measured from spawn to exit.
namespace {

void Launch(benchmark::State& state, const std::vector<std::string>& command) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LP_NUM_THREADS", "2", 0);
    long peak = 0;
    for (auto _ : state) {
        const ChildProcess::Result run = ChildProcess::Run(command);
        if (run.exitCode != 0) {
            state.SkipWithError((command.front() + " failed").c_str());
            return;
        }
        state.SetIterationTime(run.wallSeconds);
        peak = run.peakKilobytes;
    }
    state.counters["peakMegabytes"] = static_cast<double>(peak) / 1024.0;
}

std::string Output(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

// Argument: multisample count, for both.
void BM_LaunchFerrisPark(benchmark::State& state) {
    Launch(state,
           {ChildProcess::Sibling("ferris-park"), "--headless", "--samples", std::to_string(state.range(0)),
            "--screenshot", Output("ferris-launch.png"), "--screenshot-at", "0"});
}
BENCHMARK(BM_LaunchFerrisPark)->Arg(1)->Arg(4)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LaunchBareWindow(benchmark::State& state) {
    Launch(state,
           {ChildProcess::Sibling("bare_window"), Output("bare-launch.png"), std::to_string(state.range(0))});
}
BENCHMARK(BM_LaunchBareWindow)->Arg(1)->Arg(4)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
