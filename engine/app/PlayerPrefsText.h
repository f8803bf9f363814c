#pragma once

#include <map>
#include <string>

namespace engine {

// The stage store's file: a header line, then one "<value> <key>" line per key, each ending in a
// newline, so a file cut short shows as a last line without one.
struct PlayerPrefsText {
    std::map<std::string, int> values;  // every key whose line could be read
    std::string damage;  // the first thing wrong with the text ("line 3: ..."), or empty

    static PlayerPrefsText Parse(const std::string& text);
    static std::string Format(const std::map<std::string, int>& values);
};

}  // namespace engine
