/*
 * Swings a vector value around its start in shrinking half sines. Begin reads the start, and
 * PlayTo turns elapsed time into eased progress, which Offset turns into a share of the punch.
 */
#include "engine/tween/PunchTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

PunchTween::PunchTween(Getter get, Setter set, glm::vec3 punch, float duration, int vibrations,
                       float elasticity)
    : _get(std::move(get)),
      _set(std::move(set)),
      _punch(punch),
      _vibrations(std::max(1, vibrations)),
      _elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {
    SetDuration(duration);
}

float PunchTween::Offset(float u, int vibrations, float elasticity) {
    // Gives an exact zero at the ends, and also when an overshooting curve leaves the range.
    if (u <= 0.0f || u >= 1.0f) return 0.0f;
    int n = std::max(1, vibrations);
    // 2n half-swings of equal length, each a half sine that leaves and returns to the start.
    float position = u * 2.0f * static_cast<float>(n);
    int halfSwing = std::min(static_cast<int>(position), 2 * n - 1);
    float within = position - static_cast<float>(halfSwing);
    // With n = 2 and elasticity 0.5, u = 0.375 gives position 1.5: half-swing 1, reach 1 turned to
    // -0.5, at its peak.
    float reach = static_cast<float>(n - halfSwing / 2) / static_cast<float>(n);
    if (halfSwing % 2 == 1) reach *= -std::clamp(elasticity, 0.0f, 1.0f);
    return reach * std::sin(std::numbers::pi_v<float> * within);
}

void PunchTween::PlayTo(float elapsed) {
    // Also keeps a zero duration from reaching the division below.
    if (elapsed >= Duration()) {
        _set(_start);
        return;
    }
    float u = Evaluate(GetEase(), elapsed / Duration());
    _set(_start + _punch * Offset(u, _vibrations, _elasticity));
}

}  // namespace engine
