#pragma once

#include <deque>
#include <optional>

#include "engine/core/Random.h"

// Paces the coin sound of fares: a burst of riders paying at once gives a quick rising run of
// coins, not a wall of noise. A coin comes at most once per `minInterval`; the fares in between are
// heard in the coin that follows. Each coin of a run is `stepSemitones` above the one before, up to
// `maxSteps`, after which the run starts low again; a pause of `runGap` ends the run. A small random
// jitter keeps repeats from sounding machine-made. Coins that crowd together share out the loudness
// of one: the n-th coin within `crowdSeconds` plays at 1/sqrt(n) of full gain, so a burst of fares
// sounds as a glittering run, not many times louder than a single coin.
class CoinSoundPacer {
public:
    struct Settings {
        float minInterval = 0.08f;  // seconds between coins
        float runGap = 0.6f;  // seconds of quiet that end a run
        float stepSemitones = 1.0f;
        int maxSteps = 7;
        float jitterSemitones = 0.3f;  // at most this far either way
        float crowdSeconds = 0.0f;  // 0: every coin at full gain
    };
    struct Coin {
        float pitch;  // factor: 1 as the recipe is written, 2 an octave up
        float gain;
    };

    CoinSoundPacer() = default;
    explicit CoinSoundPacer(Settings settings) : _settings(settings) {}

    // Asked at every fare, with the game clock in seconds. The coin to play now, or none while the
    // last coin is too recent.
    std::optional<Coin> NextCoin(double now, engine::Random& random);

private:
    Settings _settings;
    std::optional<double> _lastCoin;
    int _step = 0;
    std::deque<double> _crowd;  // times of the coins within crowdSeconds, oldest first
};
