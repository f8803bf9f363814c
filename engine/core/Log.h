#pragma once

#include <string_view>

namespace engine {

// The engine's own diagnostic output. It goes to stderr while enabled; the game switches it off
// one frame after start so that nothing is printed while it runs.
class Log {
public:
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
};

}  // namespace engine
