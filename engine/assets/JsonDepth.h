#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Status.h"

namespace engine {

// Scene and template files nest a few levels: objects, components, fields, lists of field groups.
// Far deeper nesting is a broken or hostile file, and what walks a value recursively (printing it
// for an error, copying it) would run out of stack on it, so such files are turned away first.
constexpr int MaxJsonDepth = 100;

// The deepest nesting of lists and objects in a JSON text, counted without parsing it and stopping
// once it passes limit; brackets inside strings do not count.
int JsonTextDepth(std::string_view text, int limit = MaxJsonDepth);
// The same for a parsed value, walked without recursion.
int JsonValueDepth(const nlohmann::json& value, int limit = MaxJsonDepth);

// Parses a JSON text; LoadError naming source when it is not JSON or nests deeper than MaxJsonDepth.
nlohmann::json ParseJsonText(std::string_view text, const std::string& source);
// Whether a value fits the limit; fails with the message for LoadError otherwise.
Status CheckJsonDepth(const nlohmann::json& value, const std::string& source);

}  // namespace engine
