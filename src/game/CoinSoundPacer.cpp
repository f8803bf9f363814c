#include "game/CoinSoundPacer.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/World.h"

// Clock readings are sums of float frame steps: a tenth of a millisecond of slack keeps a fare that
// comes exactly one interval later from being dropped by rounding.
constexpr double ClockSlack = 1e-4;

std::optional<CoinSoundPacer::Coin> CoinSoundPacer::NextCoin(double now, engine::Random& random) {
    if (_lastCoin && now - *_lastCoin < _settings.minInterval - ClockSlack) return std::nullopt;
    const bool inRun = _lastCoin && now - *_lastCoin < _settings.runGap;
    _step = inRun ? (_step + 1) % (_settings.maxSteps + 1) : 0;
    _lastCoin = now;
    const float jitter = random.Range(-_settings.jitterSemitones, _settings.jitterSemitones);
    while (!_crowd.empty() && now - _crowd.front() >= _settings.crowdSeconds - ClockSlack) _crowd.pop_front();
    _crowd.push_back(now);
    return Coin{std::exp2((static_cast<float>(_step) * _settings.stepSemitones + jitter) / 12.0f),
                1.0f / std::sqrt(static_cast<float>(_crowd.size()))};
}
