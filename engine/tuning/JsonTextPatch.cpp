/*
 * Sets values inside a JSON text by finding their byte ranges and splicing in new text, without
 * rebuilding the document. SetMember walks the path with Locate, which narrows a span one step at
 * a time through FindMember and FindElement. These rest on the Skip functions, which take an
 * offset and return the one just past what they skipped. Spans are offsets into _text and hold
 * only until the next splice, so each edit locates its place afresh.
 */
#include "engine/tuning/JsonTextPatch.h"

#include <cmath>

#include "engine/core/Assert.h"

namespace engine {

// When the object is missing, the call repeats one level up with the value wrapped in an object.
// For path a, b with key c and value 2, a missing b becomes a call that sets b to {"c": 2} in a;
// if a is missing too, the next call sets a to {"b": {"c": 2}} in the root. The text is touched
// only by the call that finds its object, so a failure leaves it whole.
Status JsonTextPatch::SetMember(const JsonPath& objectPath, const std::string& key,
                                const nlohmann::json& value) {
    Span object{};
    if (!Locate(objectPath, object)) {
        // Only a named member can be created; a path ending in an absent array index fails here.
        if (objectPath.empty() || !std::holds_alternative<std::string>(objectPath.back()))
            return Status::Fail("json patch: no object at the path to \"" + key + "\"");
        JsonPath parent(objectPath.begin(), objectPath.end() - 1);
        return SetMember(parent, std::get<std::string>(objectPath.back()), nlohmann::json::object({{key, value}}));
    }
    if (_text[object.begin] != '{') return Status::Fail("json patch: \"" + key + "\" is not in an object");
    const std::string written = ValueText(value);
    Span member{};
    if (FindMember(object, key, member)) {
        _text.replace(member.begin, member.end - member.begin, written);
        return Status::Ok();
    }
    // After the last member, on its line, so a closing bracket on a line of its own stays there.
    const size_t close = object.end - 1;
    const bool empty = SkipSpace(object.begin + 1) == close;
    // Backs up over whitespace to the end of the last member: {"a": 1 } gains b as {"a": 1, "b": 2
    // }. In an empty object the entry goes right before the closing bracket, with no comma.
    size_t at = close;
    while (!empty && at > object.begin &&
           std::string_view(" \n\r\t").find(_text[at - 1]) != std::string_view::npos)
        --at;
    const std::string entry = nlohmann::json(key).dump() + ": " + written;
    _text.insert(at, empty ? entry : ", " + entry);
    return Status::Ok();
}

std::string JsonTextPatch::ValueText(const nlohmann::json& value) {
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // 12.0 is written as 12. The bound keeps the cast well inside int64_t, and negative zero
        // is left to dump, as an integer would lose its sign.
        if (std::abs(number) < 1e15 && number == std::floor(number) && !(number == 0 && std::signbit(number)))
            return std::to_string(static_cast<int64_t>(number));
        return value.dump();
    }
    std::string text;
    if (value.is_array()) {
        for (const nlohmann::json& element : value) text += (text.empty() ? "" : ", ") + ValueText(element);
        return "[" + text + "]";
    }
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            text +=
                (text.empty() ? "" : ", ") + nlohmann::json(it.key()).dump() + ": " + ValueText(it.value());
        return "{" + text + "}";
    }
    return value.dump();
}

// An empty path gives the root value. The kind of step must match the bracket, a key for an object
// and an index for an array; on false, span is not the wanted value.
bool JsonTextPatch::Locate(const JsonPath& path, Span& span) const {
    const size_t begin = SkipSpace(0);
    span = {begin, SkipValue(begin)};
    for (const JsonPathStep& step : path) {
        Span next{};
        const bool found =
            std::holds_alternative<std::string>(step)
                ? _text[span.begin] == '{' && FindMember(span, std::get<std::string>(step), next)
                : _text[span.begin] == '[' && FindElement(span, std::get<size_t>(step), next);
        if (!found) return false;
        span = next;
    }
    return true;
}

bool JsonTextPatch::FindMember(Span object, const std::string& key, Span& value) const {
    size_t at = SkipSpace(object.begin + 1);
    while (at < object.end - 1) {
        const size_t keyEnd = SkipString(at);
        const std::string name = nlohmann::json::parse(_text.substr(at, keyEnd - at)).get<std::string>();
        at = SkipSpace(SkipSpace(keyEnd) + 1);  // past the colon
        const size_t valueEnd = SkipValue(at);
        if (name == key) {
            value = {at, valueEnd};
            return true;
        }
        at = SkipSpace(valueEnd);
        // After the last member there is no comma, so the offset rests on the closing bracket and
        // the loop ends.
        if (_text[at] == ',') at = SkipSpace(at + 1);
    }
    return false;
}

// Elements differ in length, so each one before the index has to be skipped in turn; an index past
// the last element gives false.
bool JsonTextPatch::FindElement(Span array, size_t index, Span& value) const {
    size_t at = SkipSpace(array.begin + 1);
    for (size_t i = 0; at < array.end - 1; ++i) {
        const size_t valueEnd = SkipValue(at);
        if (i == index) {
            value = {at, valueEnd};
            return true;
        }
        at = SkipSpace(valueEnd);
        if (_text[at] == ',') at = SkipSpace(at + 1);
    }
    return false;
}

size_t JsonTextPatch::SkipSpace(size_t at) const {
    while (at < _text.size() &&
           (_text[at] == ' ' || _text[at] == '\n' || _text[at] == '\r' || _text[at] == '\t'))
        ++at;
    return at;
}

// Expects the offset of the opening quote and returns the one after the closing quote. A backslash
// also passes over the character behind it, so \" does not end the string.
size_t JsonTextPatch::SkipString(size_t at) const {
    for (size_t i = at + 1; i < _text.size(); ++i) {
        if (_text[i] == '\\')
            ++i;
        else if (_text[i] == '"')
            return i + 1;
    }
    FERRIS_ASSERT(false, "the patched text is valid JSON: a string runs to its end");
    return _text.size();
}

// The text is valid JSON (it parsed before patching), so brackets only need counting outside strings.
size_t JsonTextPatch::SkipValue(size_t at) const {
    FERRIS_ASSERT(at < _text.size(), "the patched text is valid JSON: a value where one is expected");
    if (at >= _text.size()) return _text.size();
    if (_text[at] == '"') return SkipString(at);
    if (_text[at] == '{' || _text[at] == '[') {
        int depth = 0;
        for (size_t i = at; i < _text.size(); ++i) {
            const char c = _text[i];
            // SkipString returns the offset after the closing quote; the loop's own increment
            // makes up for the one taken off.
            if (c == '"')
                i = SkipString(i) - 1;
            else if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                return i + 1;
        }
        FERRIS_ASSERT(false, "the patched text is valid JSON: a bracket runs to its end");
        return _text.size();
    }
    // Numbers, true, false and null run up to the next separator, bracket or whitespace: in [12,
    // 3] the value at offset 1 ends at 3.
    size_t end = at;
    while (end < _text.size() && std::string_view(",}] \n\r\t").find(_text[end]) == std::string_view::npos)
        ++end;
    return end;
}

}  // namespace engine
