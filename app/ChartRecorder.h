#pragma once

#include "ChartData.h"
#include "engine/rx/SubscriptionBag.h"

class Game;
namespace engine {
class Time;
}

// Samples money and income once per game second and keeps the purchases and field changes, for the
// run chart. The chart covers the whole run: after a restart the samples follow the new game, whose
// money falls back to its start money, and its first field starts a new period.
class ChartRecorder {
public:
    static constexpr float SampleSeconds = 1.0f;

    void Attach(Game& game);
    // The scene was reloaded and `next` is its new game.
    void Restart(Game& next);
    // After every frame: takes the samples that fell due.
    void SampleFrame(Game& game);
    // At the end of the run: the last sample shows the final money.
    void Finish(Game& game);
    const ChartData& Data() const { return _data; }

private:
    const engine::Time* _clock = nullptr;  // the attached game's
    void TakeSample(Game& game, double t);

    ChartData _data;
    engine::SubscriptionBag _bag;
    double _nextSample = 0.0;
};
