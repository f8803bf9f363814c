/*
 * Fills one ChartData from two sides: event subscriptions add purchases and periods, per-frame
 * calls add samples. Attach must come first, since it sets the clock the others read.
 */
#include "ChartRecorder.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/Game.h"

void ChartRecorder::Attach(Game& game) {
    _clock = &game.GetWorld().GetTime();
    GameEvents& events = game.Events();
    _bag.Add(events.purchase.AsObservable().Subscribe([this](const Purchase& p) {
        _data.purchases.push_back({_clock->Now(), p.kind, p.price, p.money});
    }));
    _bag.Add(events.field.AsObservable().Subscribe([this](int index) {
        _data.periods.push_back({_clock->Now(), index});
    }));
}

void ChartRecorder::Restart(Game& next) {
    _bag.Clear();
    Attach(next);
}

void ChartRecorder::TakeSample(Game& game, double t) {
    _data.samples.push_back({t, game.Model().Money().Value(), game.ProfitSpeed()});
    _data.endTime = t;
}

void ChartRecorder::SampleFrame(Game& game) {
    const double now = _clock->FrameTime();
    // The slack absorbs rounding. A late frame takes one sample, not several: at 3.5 with 1 due,
    // the next falls due at 4.
    if (now + 1e-4 < _nextSample) return;
    TakeSample(game, now);
    while (_nextSample <= now + 1e-4) _nextSample += SampleSeconds;
}

void ChartRecorder::Finish(Game& game) {
    const double now = _clock->FrameTime();
    // Skipped when the last frame was already sampled.
    if (_data.samples.empty() || _data.samples.back().t < now) TakeSample(game, now);
    _bag.Dispose();
}
