// Times the simulation frame of the main scene at full load (headless, nothing drawn), without
// Google Benchmark, so the same program builds natively and for node: scripts/bench-web runs both
// and sets them side by side. Prints one JSON line: the median of the blocks' per-frame times.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../MainSceneAtFullLoad.h"

int main(int argc, char** argv) {
    const int blocks = argc > 1 ? std::atoi(argv[1]) : 15;
    constexpr int FramesPerBlock = 120;
    MainSceneAtFullLoad scene;
    scene.Frames(FramesPerBlock);  // warm-up
    std::vector<double> perFrameMs;
    for (int block = 0; block < blocks; ++block) {
        const auto start = std::chrono::steady_clock::now();
        scene.Frames(FramesPerBlock);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        perFrameMs.push_back(ms / FramesPerBlock);
    }
    std::sort(perFrameMs.begin(), perFrameMs.end());
    std::printf("{\"frameMsMedian\": %.4f, \"frameMsMin\": %.4f, \"blocks\": %d, \"framesPerBlock\": %d}\n",
                perFrameMs[perFrameMs.size() / 2], perFrameMs.front(), blocks, FramesPerBlock);
    return 0;
}
