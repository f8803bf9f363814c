#pragma once

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace engine {

// The share of the screen's pixels (in each direction) the 3D scene is drawn at, where a dense screen
// would cost more than its sharpness gives: at most a budget of pixels, and less while frames come late,
// but never fewer than one pixel per window point, whatever the budget. The HUD is drawn at the
// screen's own resolution whatever this says. Frame times come from the frame loop; headless runs,
// whose frames are all one step long, keep the budget's scale.
class RenderScale {
public:
    // pixelBudget: the most pixels a scene frame draws; 0 for no budget (the scale stays 1).
    explicit RenderScale(double pixelBudget) : _pixelBudget(pixelBudget) {}

    // The drawn size and the window size in points (the same on a screen of ordinary density).
    void SetScreen(glm::ivec2 drawable, glm::ivec2 window);
    // Seconds since the last frame began.
    void FrameTook(double seconds);

    float Scale() const { return _scale; }
    float Lowest() const { return _lowest; }
    float Highest() const { return _highest; }
    // The size to draw the scene at for the screen set last.
    glm::ivec2 SceneSize() const;

    // A frame this long or longer is late (60 frames a second and a margin).
    static constexpr double LateFrameSeconds = 1.0 / 50.0;
    // One on time: the display's own rate with some jitter.
    static constexpr double OnTimeFrameSeconds = 1.0 / 57.0;
    // How long frames must stay late (on time) before the scale goes down (up) a step.
    static constexpr double LowerAfterSeconds = 0.5;
    static constexpr double RaiseAfterSeconds = 3.0;
    static constexpr float StepDown = 0.85f;
    static constexpr float StepUp = 1.1f;

private:
    double _pixelBudget;
    glm::ivec2 _drawable{1, 1};
    float _highest = 1.0f;
    float _lowest = 1.0f;
    float _scale = 1.0f;
    double _averageFrame = 0.0;  // seconds, a running average
    double _lateFor = 0.0;
    double _onTimeFor = 0.0;
};

}  // namespace engine
