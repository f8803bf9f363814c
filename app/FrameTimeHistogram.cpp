#include "FrameTimeHistogram.h"

#include <algorithm>
#include <cmath>

int FrameTimeHistogram::BinOf(double milliseconds) {
    if (!(milliseconds > MinMilliseconds)) return 0;  // NaN too
    const double bin = std::floor(std::log10(milliseconds / MinMilliseconds) * BinsPerDecade);
    return static_cast<int>(std::min(bin, static_cast<double>(Bins - 1)));
}

void FrameTimeHistogram::Add(double milliseconds) {
    if (std::isnan(milliseconds)) return;
    ++_bins[BinOf(milliseconds)];
    _shortest = _count == 0 ? milliseconds : std::min(_shortest, milliseconds);
    _longest = _count == 0 ? milliseconds : std::max(_longest, milliseconds);
    ++_count;
}

double FrameTimeHistogram::Percentile(double share) const {
    if (_count == 0) return 0.0;
    const auto rank = static_cast<int64_t>(std::ceil(share * static_cast<double>(_count)));
    const int64_t wanted = std::clamp<int64_t>(rank, 1, _count);
    if (wanted == 1) return _shortest;
    if (wanted == _count) return _longest;
    int64_t seen = 0;
    int bin = 0;
    while (bin < Bins - 1 && seen + _bins[bin] < wanted) seen += _bins[bin++];
    // The first bin holds everything down to zero, so its bound stands for it.
    const double middle =
        bin == 0 ? MinMilliseconds : MinMilliseconds * std::pow(10.0, (bin + 0.5) / BinsPerDecade);
    // The frames seen bound the answer, which makes a run of equal frames exact.
    return std::clamp(middle, _shortest, _longest);
}
