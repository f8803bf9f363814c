#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Status.h"

namespace engine {

// One step into a JSON document: a member key or an array index.
using JsonPathStep = std::variant<std::string, size_t>;
using JsonPath = std::vector<JsonPathStep>;

// Edits a JSON text in place: only the bytes of the value being set change, so key order, spacing
// and line layout of everything else stay as they were written.
class JsonTextPatch {
public:
    // The text must be valid JSON (asserted as it is read): parse it first.
    explicit JsonTextPatch(std::string text) : _text(std::move(text)) {}

    // Sets member key of the object at objectPath: replaces its value, or appends the member at the
    // end of the object. Missing objects on the path are created in their parents. Fails, changing
    // nothing, when the path runs into something that is not an object or array.
    Status SetMember(const JsonPath& objectPath, const std::string& key, const nlohmann::json& value);

    const std::string& Text() const { return _text; }

    // A value in the one-line style of the scene files: ", " between elements, ": " after keys, and
    // whole floats without a fraction ([0, 12, 0], {"x": 1.5}).
    static std::string ValueText(const nlohmann::json& value);

private:
    struct Span {
        size_t begin;
        size_t end;  // one past the value's last byte
    };
    bool Locate(const JsonPath& path, Span& span) const;
    bool FindMember(Span object, const std::string& key, Span& value) const;
    bool FindElement(Span array, size_t index, Span& value) const;
    size_t SkipSpace(size_t at) const;
    size_t SkipValue(size_t at) const;
    size_t SkipString(size_t at) const;

    std::string _text;
};

}  // namespace engine
