#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// Edits values inside a JSON text in place, leaving every other byte as it was: key order, spacing
// and line breaks of the file survive, so a saved scene differs from the original only where a value
// changed. Paths step through object keys and array indices.
class JsonTextEditor {
public:
    using Step = std::variant<std::string, size_t>;
    using Path = std::vector<Step>;

    explicit JsonTextEditor(std::string text) : _text(std::move(text)) {}

    // Replaces the value at path with the given JSON text; when the last step is a key missing from
    // its object, adds the member at the object's end. False when the path does not lead to a place.
    bool Set(const Path& path, const std::string& valueJson);
    const std::string& Text() const { return _text; }

private:
    struct Span {
        size_t begin, end;  // [begin, end) of a value
    };
    std::optional<Span> Find(const Path& path) const;
    size_t SkipValue(size_t at) const;
    size_t SkipSpace(size_t at) const;
    size_t SkipString(size_t at) const;

    std::string _text;
};

}  // namespace engine
