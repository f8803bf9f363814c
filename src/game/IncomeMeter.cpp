/*
 * Appends timed amounts and sums them back from the newest; times must not decrease, because both
 * loops in Rate stop at the first entry that fails their test.
 */
#include "game/IncomeMeter.h"

#include <algorithm>

#include "util/SaturatingMath.h"

void IncomeMeter::Add(double time, int64_t amount) {
    _entries.push_back({time, amount});
    _total = SaturatingMath::Add(_total, amount);
}

float IncomeMeter::Rate(double time, double windowSeconds) {
    while (!_entries.empty() && _entries.front().time <= time - MaxWindowSeconds) _entries.pop_front();
    // The lower bound keeps a zero window from dividing by zero.
    const double window = std::clamp(windowSeconds, 1e-3, MaxWindowSeconds);
    int64_t inWindow = 0;
    // At time 10 with a window of 4, an entry at 6 is out and one at 6.5 counts.
    for (auto it = _entries.rbegin(); it != _entries.rend() && it->time > time - window; ++it)
        inWindow = SaturatingMath::Add(inWindow, it->amount);
    return static_cast<float>(static_cast<double>(inWindow) / window);
}
