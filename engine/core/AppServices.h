#pragma once

namespace engine {

// Application settings of one world that game code may change while running.
class AppServices {
public:
    // Frames per second the window loop aims at; 0 or less means as fast as the display allows.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }

private:
    int _targetFrameRate = 0;
};

}  // namespace engine
