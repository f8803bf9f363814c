#pragma once

#include <array>
#include <cstdint>

// Frame durations of a run counted in fixed logarithmic bins, so a run of any length keeps the same
// dozen kilobytes. A percentile comes out as the middle of its bin: within 0.6% of the exact value
// between MinMilliseconds and MaxMilliseconds; the shortest and the longest frame, and a run of
// equal frames, are exact.
class FrameTimeHistogram {
public:
    static constexpr double MinMilliseconds = 1e-3;  // shorter frames count in the first bin
    static constexpr double MaxMilliseconds = 1e5;  // longer ones in the last
    static constexpr int BinsPerDecade = 200;
    static constexpr int Bins = 8 * BinsPerDecade;  // the eight decades from Min to Max

    void Add(double milliseconds);
    int64_t Count() const { return _count; }
    // The nearest-rank percentile of the frames added, share in (0, 1]; 0 with none.
    double Percentile(double share) const;

private:
    static int BinOf(double milliseconds);

    std::array<int64_t, Bins> _bins{};
    int64_t _count = 0;
    double _shortest = 0.0;
    double _longest = 0.0;
};
