/*
 * Prints each message to stderr as one escaped line with its level, unless the process-wide flag
 * is off.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/MessageText.h"

namespace engine {
namespace {
bool s_enabled = true;

void Write(const char* level, std::string_view message) {
    // Tested first, so a silenced message costs no escaping.
    if (!s_enabled) return;
    std::fprintf(stderr, "[%s] %s\n", level, EscapeForMessage(message).c_str());
}
}  // namespace

void Log::SetEnabled(bool enabled) {
    s_enabled = enabled;
}
bool Log::IsEnabled() {
    return s_enabled;
}
void Log::Info(std::string_view message) {
    Write("info", message);
}
void Log::Warning(std::string_view message) {
    Write("warning", message);
}

}  // namespace engine
