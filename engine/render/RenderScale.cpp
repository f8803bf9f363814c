#include "engine/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace engine {

void RenderScale::SetScreen(glm::ivec2 drawable, glm::ivec2 window) {
    if (drawable == _drawable) return;
    _drawable = glm::max(drawable, glm::ivec2(1));
    const double pixels = static_cast<double>(_drawable.x) * _drawable.y;
    const glm::vec2 perPoint = glm::vec2(glm::max(window, glm::ivec2(1))) / glm::vec2(_drawable);
    _lowest = std::min(1.0f, std::max(perPoint.x, perPoint.y));
    // A big screen of ordinary density (a desktop browser's window) is over the budget but not dense.
    const float budget =
        _pixelBudget > 0.0 ? static_cast<float>(std::min(1.0, std::sqrt(_pixelBudget / pixels))) : 1.0f;
    _highest = std::max(budget, _lowest);
    _scale = std::clamp(_scale, _lowest, _highest);
}

void RenderScale::FrameTook(double seconds) {
    if (seconds <= 0.0) return;
    // A quarter-second average: one slow frame (a hitch, a tab switch) moves it little.
    _averageFrame = _averageFrame == 0.0 ? seconds : _averageFrame + (seconds - _averageFrame) * 0.1;
    _lateFor = _averageFrame >= LateFrameSeconds ? _lateFor + seconds : 0.0;
    _onTimeFor = _averageFrame <= OnTimeFrameSeconds ? _onTimeFor + seconds : 0.0;
    if (_lateFor >= LowerAfterSeconds) {
        _scale = std::max(_lowest, _scale * StepDown);
        _lateFor = 0.0;
    } else if (_onTimeFor >= RaiseAfterSeconds) {
        _scale = std::min(_highest, _scale * StepUp);
        _onTimeFor = 0.0;
    }
}

glm::ivec2 RenderScale::SceneSize() const {
    return glm::max(glm::ivec2(glm::round(glm::vec2(_drawable) * _scale)), glm::ivec2(1));
}

}  // namespace engine
