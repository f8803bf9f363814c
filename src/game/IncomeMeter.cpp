#include "game/IncomeMeter.h"

#include "util/SaturatingMath.h"

void IncomeMeter::Add(double time, int64_t amount) {
    _entries.push_back({time, amount});
    _inWindow = SaturatingMath::Add(_inWindow, amount);
    _total = SaturatingMath::Add(_total, amount);
}

float IncomeMeter::Rate(double time) {
    // An entry counts while it is less than a full window old.
    while (!_entries.empty() && _entries.front().time <= time - WindowSeconds) {
        _inWindow = SaturatingMath::Subtract(_inWindow, _entries.front().amount);
        _entries.pop_front();
    }
    return static_cast<float>(static_cast<double>(_inWindow) / WindowSeconds);
}
