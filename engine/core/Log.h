#pragma once

#include <string_view>

namespace engine {

// The engine's own diagnostic output: one line on stderr per message while enabled. Each world
// has its own, among its AppServices; the game switches its world's off one frame after start so
// that nothing is printed while it runs.
class Log {
public:
    void SetEnabled(bool enabled) { _enabled = enabled; }
    bool IsEnabled() const { return _enabled; }
    void Info(std::string_view message) const;
    void Warning(std::string_view message) const;

private:
    void Write(const char* level, std::string_view message) const;

    bool _enabled = true;
};

}  // namespace engine
