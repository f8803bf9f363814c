#pragma once

#include <vector>

namespace engine {

// Mono samples in [-1, 1] at a sample rate, ready to mix.
struct AudioClip {
    std::vector<float> samples;
    int sampleRate = 44100;
    bool loop = false;

    double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

}  // namespace engine
