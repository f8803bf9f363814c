/*
 * Locates a value by scanning the raw text and replaces just its bytes. Find follows a path one
 * step at a time, using the Skip methods to jump over members and entries that do not match, and
 * Set splices text into the span it returns. Positions are worked out anew for each Set, since an
 * edit shifts everything behind it.
 */
#include "engine/assets/JsonTextEditor.h"

#include <cctype>

namespace engine {

size_t JsonTextEditor::SkipSpace(size_t at) const {
    while (at < _text.size() && std::isspace(static_cast<unsigned char>(_text[at]))) ++at;
    return at;
}

// Expects at on the opening quote and returns the position after the closing one. A backslash
// jumps over the next character, so \" does not end the string.
size_t JsonTextEditor::SkipString(size_t at) const {
    for (++at; at < _text.size() && _text[at] != '"'; ++at)
        if (_text[at] == '\\') ++at;
    return at + 1;
}

// The text is known to be valid JSON (the loader parsed it first), so skipping only counts brackets.
size_t JsonTextEditor::SkipValue(size_t at) const {
    at = SkipSpace(at);
    if (at >= _text.size()) return at;
    if (_text[at] == '"') return SkipString(at);
    if (_text[at] == '{' || _text[at] == '[') {
        // One counter serves both kinds of bracket, which is enough because valid JSON pairs them
        // properly. Strings are skipped whole, so brackets inside them do not count.
        int depth = 0;
        while (at < _text.size()) {
            char c = _text[at];
            if (c == '"') {
                at = SkipString(at);
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            if (c == '}' || c == ']') --depth;
            ++at;
            if (depth == 0) return at;
        }
        return at;
    }
    while (at < _text.size() && _text[at] != ',' && _text[at] != '}' && _text[at] != ']' &&
           !std::isspace(static_cast<unsigned char>(_text[at])))
        ++at;
    return at;
}

// An empty path yields the whole top-level value. A step of the wrong kind, such as a key into a
// list, yields nothing.
std::optional<JsonTextEditor::Span> JsonTextEditor::Find(const Path& path) const {
    size_t at = SkipSpace(0);
    for (const Step& step : path) {
        if (at >= _text.size()) return std::nullopt;
        size_t cursor = SkipSpace(at + 1);
        bool found = false;
        if (const auto* key = std::get_if<std::string>(&step)) {
            if (_text[at] != '{') return std::nullopt;
            while (cursor < _text.size() && _text[cursor] == '"') {
                size_t keyEnd = SkipString(cursor);
                // Drops both quotes: for "hp" starting at 4, keyEnd is 8, so two characters are
                // taken from 5.
                std::string name = _text.substr(cursor + 1, keyEnd - cursor - 2);
                // The + 1 steps over the colon.
                size_t value = SkipSpace(SkipSpace(keyEnd) + 1);
                if (name == *key) {
                    at = value;
                    found = true;
                    break;
                }
                cursor = SkipSpace(SkipValue(value));
                if (cursor < _text.size() && _text[cursor] == ',') cursor = SkipSpace(cursor + 1);
            }
        } else {
            if (_text[at] != '[') return std::nullopt;
            size_t index = std::get<size_t>(step);
            for (size_t i = 0; cursor < _text.size() && _text[cursor] != ']'; ++i) {
                if (i == index) {
                    at = cursor;
                    found = true;
                    break;
                }
                cursor = SkipSpace(SkipValue(cursor));
                if (cursor < _text.size() && _text[cursor] == ',') cursor = SkipSpace(cursor + 1);
            }
        }
        if (!found) return std::nullopt;
    }
    return Span{at, SkipValue(at)};
}

bool JsonTextEditor::Set(const Path& path, const std::string& valueJson) {
    if (std::optional<Span> span = Find(path)) {
        _text.replace(span->begin, span->end - span->begin, valueJson);
        return true;
    }
    // Only a missing key can be added; an index past the end of a list returns false.
    const auto* key = path.empty() ? nullptr : std::get_if<std::string>(&path.back());
    if (!key) return false;
    // The parent must already exist, so setting a/b in {} fails instead of creating a.
    std::optional<Span> object = Find(Path(path.begin(), path.end() - 1));
    if (!object || _text[object->begin] != '{') return false;
    // After the last member, on its line, in the ", " style of one-line objects.
    size_t close = object->end - 1;
    size_t last = close;
    while (last > object->begin && std::isspace(static_cast<unsigned char>(_text[last - 1]))) --last;
    // Only the opening brace precedes an empty object's insertion point, so no comma is needed.
    // Adding b as 2 turns {"a": 1 } into {"a": 1, "b": 2 } and { } into {"b": 2 }.
    bool empty = last == object->begin + 1;
    _text.insert(last, std::string(empty ? "" : ", ") + "\"" + *key + "\": " + valueJson);
    return true;
}

}  // namespace engine
