#include "game/IncomeMeter.h"

#include <algorithm>

void IncomeMeter::Add(float time, int64_t amount) {
    _entries.push_back({time, amount});
    _total += amount;
}

float IncomeMeter::Rate(float time, float windowSeconds) {
    while (!_entries.empty() && _entries.front().time <= time - MaxWindowSeconds) _entries.pop_front();
    const float window = std::clamp(windowSeconds, 1e-3f, MaxWindowSeconds);
    int64_t inWindow = 0;
    for (auto it = _entries.rbegin(); it != _entries.rend() && it->time > time - window; ++it)
        inWindow += it->amount;
    return static_cast<float>(static_cast<double>(inWindow) / window);
}
