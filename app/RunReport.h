#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/rx/SubscriptionBag.h"
#include "game/PurchaseKind.h"

class Game;
namespace engine {
class Scene;
}

// Figures of a headless run, gathered from the game's events and from each frame.
class RunReport {
public:
    void Attach(Game& game);
    // After every frame: objects alive, gondola tilt, frame time.
    void SampleFrame(Game& game, const engine::Scene& scene, double frameMilliseconds);
    // Writes the report atomically; false with error set when it cannot.
    bool Write(const std::string& path, Game& game, const engine::Scene& scene, double wallSeconds,
               std::string& error) const;

    int64_t Income() const { return _income; }
    // Checked before a run, so a long run does not end in an unwritable path.
    static bool CheckWritable(const std::string& path, std::string& error);

private:
    struct PurchaseRecord {
        float t;
        PurchaseKind kind;
        int price;
    };
    engine::SubscriptionBag _bag;
    long _frames = 0;
    int _arrivals = 0;
    int64_t _ridersBoarded = 0;
    int64_t _ridersExited = 0;
    int64_t _income = 0;
    std::vector<PurchaseRecord> _purchases;
    size_t _peakObjects = 0;
    float _maxTilt = 0.0f;
    double _clearedAt = -1.0;  // game seconds; negative while the park is not complete
    std::vector<double> _frameMs;
};
