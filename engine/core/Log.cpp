/*
 * Both levels go through Write, which prints nothing while disabled and otherwise escapes the
 * message so it stays on one line.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/MessageText.h"

namespace engine {

void Log::Info(std::string_view message) const {
    Write("info", message);
}

void Log::Warning(std::string_view message) const {
    Write("warning", message);
}

void Log::Write(const char* level, std::string_view message) const {
    if (!_enabled) return;
    std::fprintf(stderr, "[%s] %s\n", level, EscapeForMessage(message).c_str());
}

}  // namespace engine
