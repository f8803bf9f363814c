/*
 * Turns the stage store's text into keys and values and back. Parse keeps going after a fault, so
 * readable lines survive, and records only the first one.
 */
#include "engine/app/PlayerPrefsText.h"

#include <charconv>

namespace engine {
namespace {
constexpr const char* Header = "ferris-park-prefs 1";

bool ParseLine(const std::string& line, std::string& key, int& value) {
    // "<value> <key>": the key is everything after the first blank, so keys may hold blanks.
    size_t blank = line.find(' ');
    if (blank == std::string::npos || blank + 1 >= line.size()) return false;
    auto [end, error] = std::from_chars(line.data(), line.data() + blank, value);
    // The number must fill everything before the blank: "12 volume" is read, while "12x volume"
    // and a value too large for an int are refused.
    if (error != std::errc() || end != line.data() + blank) return false;
    key = line.substr(blank + 1);
    return true;
}
}  // namespace

PlayerPrefsText PlayerPrefsText::Parse(const std::string& text) {
    PlayerPrefsText parsed;
    size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        auto damaged = [&](const std::string& what) {
            if (parsed.damage.empty()) parsed.damage = "line " + std::to_string(number) + ": " + what;
        };
        std::string key;
        int value = 0;
        // A wrong header marks the text as damaged, but the lines after it are still read.
        if (number == 1 && line != Header) {
            damaged("not a stage store");
        } else if (end == std::string::npos) {
            damaged("cut short");  // not read: its key or its value may have lost its end
        } else if (number == 1) {
        } else if (ParseLine(line, key, value)) {
            // When a key is repeated, its last line wins.
            parsed.values[key] = value;
        } else {
            damaged("not a value and a key");
        }
    }
    if (text.empty()) parsed.damage = "empty";
    return parsed;
}

std::string PlayerPrefsText::Format(const std::map<std::string, int>& values) {
    std::string text = std::string(Header) + '\n';
    // The map keeps its keys sorted, so equal values give the same text whatever order they were
    // set in.
    for (const auto& [key, value] : values) text += std::to_string(value) + ' ' + key + '\n';
    return text;
}

}  // namespace engine
