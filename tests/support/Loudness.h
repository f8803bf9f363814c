#pragma once

#include <vector>

// Loudness as EBU R128 measures it (ITU-R BS.1770): the signal K-weighted (a high shelf for the
// head, a high-pass below 38 Hz), its mean square over a sliding window, in LUFS. Mono, any rate.
// A window that reaches past either end of the signal counts silence there, as a meter does when
// the sound starts and ends in silence.
struct Loudness {
    static constexpr double ShortTermSeconds = 3.0;
    static constexpr double MomentarySeconds = 0.4;

    // The loudest reading of a window of that many seconds, moved in steps of 100 ms.
    static double MaxOverWindows(const std::vector<float>& samples, int sampleRate, double windowSeconds);
    static double MaxShortTerm(const std::vector<float>& samples, int sampleRate) {
        return MaxOverWindows(samples, sampleRate, ShortTermSeconds);
    }
    static double MaxMomentary(const std::vector<float>& samples, int sampleRate) {
        return MaxOverWindows(samples, sampleRate, MomentarySeconds);
    }
};
