#pragma once

namespace engine {

// Application settings that game code may change while running.
class AppServices {
public:
    // Frames per second the window loop aims at; 0 or less means as fast as the display allows.
    static int TargetFrameRate() { return s_targetFrameRate; }
    static void SetTargetFrameRate(int framesPerSecond) { s_targetFrameRate = framesPerSecond; }

private:
    static inline int s_targetFrameRate = 0;
};

}  // namespace engine
