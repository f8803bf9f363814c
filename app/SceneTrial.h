#pragma once

#include <nlohmann/json.hpp>
#include <string>

// Plays a scene document headless for a few frames, from a fresh application, clock and seed, the
// way the program plays a scene file. The greedy bot plays a scene with a game; other scenes get
// taps on a lattice of screen points, so their buttons and popups get clicked. A document must
// either be rejected with a LoadError or run without fault; the loader's fuzzer and its regression
// cases hold it to that.
class SceneTrial {
public:
    // Eight seconds: the first gondolas of the main scene reach the boarding window after five.
    static constexpr int DefaultFrames = 160;
    static constexpr float FrameSeconds = 1.0f / 20.0f;

    struct Outcome {
        std::string error;  // why the document was rejected; empty when it ran
        int frames = 0;  // frames played
    };

    // The component types must be registered before.
    static Outcome Run(const nlohmann::json& document, int frames = DefaultFrames);
};
