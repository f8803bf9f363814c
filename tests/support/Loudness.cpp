#include "support/Loudness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {
// One biquad section, direct form I.
struct Biquad {
    std::array<double, 3> b, a;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double Step(double x) {
        const double y = b[0] * x + b[1] * x1 + b[2] * x2 - a[1] * y1 - a[2] * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// BS.1770's two stages from their analogue prototypes, so any sample rate gets its own coefficients
// (the standard tabulates them at 48 kHz only).
std::array<Biquad, 2> KWeighting(int sampleRate) {
    const double pi = std::numbers::pi;
    double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
    double k = std::tan(pi * f0 / sampleRate);
    const double vh = std::pow(10.0, gain / 20.0), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q + k * k;
    Biquad shelf{{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0},
                 {1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0}};
    f0 = 38.13547087602444;
    q = 0.5003270373238773;
    k = std::tan(pi * f0 / sampleRate);
    a0 = 1.0 + k / q + k * k;
    Biquad highPass{{1.0, -2.0, 1.0}, {1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0}};
    return {shelf, highPass};
}
}  // namespace

double Loudness::MaxOverWindows(const std::vector<float>& samples, int sampleRate, double windowSeconds) {
    std::array<Biquad, 2> filter = KWeighting(sampleRate);
    const size_t window = static_cast<size_t>(windowSeconds * sampleRate);
    const size_t hop = static_cast<size_t>(0.1 * sampleRate);
    // Squares of the weighted signal, with a window of silence after it so its tail is read whole.
    std::vector<double> squares;
    squares.reserve(samples.size() + window);
    for (size_t i = 0; i < samples.size() + window; ++i) {
        const double x = i < samples.size() ? samples[i] : 0.0;
        const double y = filter[1].Step(filter[0].Step(x));
        squares.push_back(y * y);
    }
    // The window ending at each hop; before the signal starts it holds silence.
    double loudest = 0.0, sum = 0.0;
    size_t added = 0, dropped = 0;
    for (size_t end = hop; end <= squares.size(); end += hop) {
        for (; added < end; ++added) sum += squares[added];
        for (; dropped + window < end; ++dropped) sum -= squares[dropped];
        loudest = std::max(loudest, sum / static_cast<double>(window));
    }
    return loudest > 0.0 ? -0.691 + 10.0 * std::log10(loudest) : -HUGE_VAL;
}
