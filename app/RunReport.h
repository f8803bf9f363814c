#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FrameTimeHistogram.h"
#include "engine/core/Status.h"
#include "engine/rx/SubscriptionBag.h"
#include "game/PurchaseKind.h"

class Game;
namespace engine {
class Scene;
class Time;
}  // namespace engine

// Figures of a headless run, gathered from the game's events and from each frame.
//
// Across a restart the report keeps two spans apart. The run's own figures (seconds, frames, frame
// times, wall time, objects alive, gondola tilt) cover the whole run, restarts included, on one game
// clock that a restart does not reset. The economy (money, levels, gondolas, arrivals, riders, income,
// purchases) covers the game being played at the end, from its start at "gameStartedAt", so that its
// start money ("startMoney", a restored park's money when it was restored) plus its income and its
// earnings while away ("awayEarnings") minus its purchases is its money; "restarts" counts the restarts,
// "restoredFrom" is the restored park's own clock at its save (null for a new park).
class RunReport {
public:
    void Attach(Game& game);
    // The scene was reloaded and `next` is its new game: the economy starts again from it.
    void Restart(Game& next);
    // After every frame: objects alive, gondola tilt, frame time. No game while a reload lost it.
    void SampleFrame(const Game* game, const engine::Scene& scene, double frameMilliseconds);
    // Writes the report atomically, or fails with why it cannot.
    engine::Status Write(const std::string& path, Game& game, const engine::Scene& scene,
                         double wallSeconds) const;

    int64_t Income() const { return _income; }

private:
    const engine::Time* _clock = nullptr;  // the attached game's
    struct PurchaseRecord {
        double t;
        PurchaseKind kind;
        int price;
    };
    engine::SubscriptionBag _bag;
    long _frames = 0;
    int _restarts = 0;
    double _gameStartedAt = 0.0;
    int _arrivals = 0;
    int64_t _ridersBoarded = 0;
    int64_t _ridersExited = 0;
    int64_t _income = 0;
    std::vector<PurchaseRecord> _purchases;
    size_t _peakObjects = 0;
    float _maxTilt = 0.0f;
    std::optional<double> _clearedAt;  // game seconds; none while the park is not complete
    int64_t _startMoney = 0;  // the game's money at its start, or the restored park's
    double _restoredFrom = -1.0;  // the restored park's own clock at its save; negative for a new park
    int64_t _awayEarnings = 0;
    FrameTimeHistogram _frameMs;  // bounded: the report runs for every session, however long
};
