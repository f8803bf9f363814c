/*
 * Guards against JSON nested too deeply, once on raw text and once on a value already in memory.
 * ParseJsonText scans the text before handing it to the parser, so a text over the limit never
 * gets built, while CheckJsonDepth measures a finished value and reports through a Status instead
 * of throwing. Both counters stop at the first level past the limit.
 */
#include "engine/assets/JsonDepth.h"

#include <utility>
#include <vector>

#include "engine/assets/LoadError.h"

namespace engine {
namespace {
std::string TooDeepMessage(const std::string& source) {
    return source + ": lists and objects nested more than " + std::to_string(MaxJsonDepth) + " levels deep";
}
}  // namespace

int JsonTextDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character too, so \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // A plain number gives 0, [1] gives 1 and [{"a": []}] gives 3.
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

int JsonValueDepth(const nlohmann::json& value, int limit) {
    // Each entry pairs a value with the number of containers around it; this heap-held list takes
    // the place of the call stack.
    std::vector<std::pair<const nlohmann::json*, int>> pending{{&value, 0}};
    int deepest = 0;
    while (!pending.empty()) {
        auto [item, depth] = pending.back();
        pending.pop_back();
        if (!item->is_structured()) continue;
        deepest = std::max(deepest, depth + 1);
        if (deepest > limit) return deepest;
        for (const nlohmann::json& inner : *item) pending.emplace_back(&inner, depth + 1);
    }
    return deepest;
}

nlohmann::json ParseJsonText(std::string_view text, const std::string& source) {
    if (JsonTextDepth(text) > MaxJsonDepth) throw LoadError(TooDeepMessage(source));
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {  // also a number too large for a double
        throw LoadError(source + ": not valid JSON (" + std::string(error.what()) + ")");
    }
}

Status CheckJsonDepth(const nlohmann::json& value, const std::string& source) {
    return JsonValueDepth(value) > MaxJsonDepth ? Status::Fail(TooDeepMessage(source)) : Status::Ok();
}

}  // namespace engine
