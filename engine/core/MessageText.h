#pragma once

#include <string>
#include <string_view>

namespace engine {

// The text as it may appear inside a one-line message: control characters (newline, ESC, ...), the
// C1 controls and bytes that are not UTF-8 are written as escapes (\n, \t, \x1b), so a name, key,
// path or value that holds them can neither split the line nor reach the terminal as a command.
std::string EscapeForMessage(std::string_view text);

}  // namespace engine
