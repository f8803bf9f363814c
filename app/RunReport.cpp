/*
 * Collects a run's figures from two sources and writes them as one JSON document. Attach
 * subscribes to the game's events, which drive the economy counters, while SampleFrame is called
 * after each frame for load, timing and tilt. Restart moves the subscriptions to the next game and
 * leaves the per-frame figures running. Write only reads what was gathered, adding the current
 * state of the game and the scene.
 */
#include "RunReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/DurableFile.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "field/Field.h"
#include "game/Game.h"
#include "game/UpgradeTable.h"
#include "util/SaturatingMath.h"
#include "wheel/FerrisWheelContainer.h"
#include "wheel/Gondola.h"

// The callbacks hold this report and, for a restore, the game by reference, so both must outlive
// the subscriptions in the bag. Attach does not clear the bag itself; a second call without
// Restart would count events twice.
void RunReport::Attach(Game& game) {
    _clock = &game.GetWorld().GetTime();
    _startMoney = game.Model().Money().Value();
    GameEvents& events = game.Events();
    // A restored park replaces the start money read above, because its balance did not come from
    // income in this run.
    _bag.Add(events.restored.AsObservable().Subscribe([this, &game](const ParkState& park) {
        _startMoney = park.money;
        _restoredFrom = park.playedSeconds;
        if (game.IsCleared()) _clearedAt = game.ClearedAt();
    }));
    // Kept apart from income so the balance can be checked: 100 at the start, 50 income, 30 earned
    // away and 80 spent leave 100.
    _bag.Add(events.awayCredit.AsObservable().Subscribe([this](const AwayCredit& credit) {
        _awayEarnings = SaturatingMath::Add(_awayEarnings, credit.amount);
    }));
    _bag.Add(events.arrive.AsObservable().Subscribe([this](const GondolaPassage&) { ++_arrivals; }));
    _bag.Add(events.board.AsObservable().Subscribe([this](const Boarding& b) { _ridersBoarded += b.count; }));
    _bag.Add(events.exit.AsObservable().Subscribe([this](int count) { _ridersExited += count; }));
    _bag.Add(events.payout.AsObservable().Subscribe(
        [this](const Payout& p) { _income = SaturatingMath::Add(_income, p.amount); }));
    _bag.Add(events.purchase.AsObservable().Subscribe([this](const Purchase& p) {
        _purchases.push_back({_clock->Now(), p.kind, p.price});
    }));
    _bag.Add(events.cleared.AsObservable().Subscribe([this](double t) {
        if (!_clearedAt) _clearedAt = t;
    }));
}

// Needs an earlier Attach, as the clock pointer is read here. The bag is cleared first so the old
// game can no longer count, and Attach comes last: clearing after it would drop the new
// subscriptions too.
void RunReport::Restart(Game& next) {
    _bag.Clear();
    ++_restarts;
    _gameStartedAt = _clock->FrameTime();
    _arrivals = 0;
    _ridersBoarded = 0;
    _ridersExited = 0;
    _income = 0;
    _purchases.clear();
    _restoredFrom = -1.0;
    _awayEarnings = 0;
    Attach(next);
}

// Frames, frame time and object count are taken before the check for a game, so frames during a
// reload still count.
void RunReport::SampleFrame(const Game* game, const engine::Scene& scene, double frameMilliseconds) {
    ++_frames;
    _frameMs.Add(frameMilliseconds);
    _peakObjects = std::max(_peakObjects, scene.ObjectCount());
    if (!game || !game->ActiveField()) return;
    for (const auto& gondola : game->ActiveField()->FerrisWheel()->GetAllGondolas()) {
        if (!gondola || !gondola->Arm) continue;
        // The dot product of two unit vectors is the cosine of the angle between them: 1 is
        // upright, 0.5 is a tilt of 60 degrees. Rounding can push it slightly past 1, where acos
        // gives NaN, hence the clamp.
        float cosine = std::clamp(glm::dot(gondola->GetTransform().Up(), glm::vec3(0, 1, 0)), -1.0f, 1.0f);
        _maxTilt = std::max(_maxTilt, glm::degrees(std::acos(cosine)));
    }
}

engine::Status RunReport::Write(const std::string& path, Game& game, const engine::Scene& scene,
                                double wallSeconds) const {
    InGameModel& model = game.Model();
    nlohmann::json purchases = nlohmann::json::array();
    for (const PurchaseRecord& p : _purchases)
        purchases.push_back(
            {{"t", p.t}, {"kind", std::string(PurchaseKindName(p.kind))}, {"price", p.price}});
    // Absent values are written as null so that they differ from a real zero: a park saved at 0
    // played seconds reports 0, while the initial -1 becomes null. Without an active field the
    // gondola count is 0.
    nlohmann::json report = {
        {"seconds", scene.GetWorld().GetTime().FrameTime()},
        {"frames", _frames},
        {"restarts", _restarts},
        {"gameStartedAt", _gameStartedAt},
        {"startMoney", _startMoney},
        {"restoredFrom", _restoredFrom >= 0.0 ? nlohmann::json(_restoredFrom) : nlohmann::json(nullptr)},
        {"awayEarnings", _awayEarnings},
        {"money", model.Money().Value()},
        {"gondolas", game.ActiveField() ? game.ActiveField()->FerrisWheel()->GondolasCount() : 0},
        {"arrivals", _arrivals},
        {"ridersBoarded", _ridersBoarded},
        {"ridersExited", _ridersExited},
        {"income", _income},
        {"purchases", purchases},
        {"objectsAlive", scene.ObjectCount()},
        {"peakObjectsAlive", _peakObjects},
        {"maxGondolaTilt", _maxTilt},
        {"clearedAt", _clearedAt ? nlohmann::json(*_clearedAt) : nlohmann::json(nullptr)},
        {"wallSeconds", wallSeconds},
        {"frameMs", {{"median", _frameMs.Percentile(0.5)}, {"p99", _frameMs.Percentile(0.99)}}},
    };
    // The level keys are built from the upgrade table, so an upgrade added there appears in the
    // report without a change here.
    for (const Upgrade& upgrade : UpgradeTable::Kinds())
        report[std::string(upgrade.name) + "Level"] = model.Level(upgrade.kind).Value();
    return engine::WriteFileDurably(path, report.dump(2) + "\n");
}
