/*
 * Builds one JSON object from a component's reflected fields, one entry per field name. Visit
 * picks a handler by the field's type and stores the result in _values; floats pass through
 * ShortestDouble and colours through ColorText on the way. A nested group is gathered by a fresh
 * collector, whose finished object becomes the entry's value, so groups may nest to any depth.
 * Visiting the same name twice keeps the later value.
 */
#include "engine/tuning/JsonFieldCollector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

double JsonFieldCollector::ShortestDouble(float value) {
    // The fewest significant digits that read back as the same float; each try is correctly
    // rounded, so the first that fits is the nearest such decimal (what shortest to_chars gives,
    // which not every standard library has for floating point).
    char buffer[32];
    for (int digits = 1; digits < 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) return std::strtod(buffer, nullptr);
    }
    // Nine significant digits identify any float, so this needs no check. NaN ends here as well,
    // since it compares equal to nothing.
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return std::strtod(buffer, nullptr);
}

std::string JsonFieldCollector::ColorText(const glm::vec4& color) {
    // Clamping first keeps a channel within two hex digits: 0.5 gives 127.5, rounds to 128 and is
    // written 80, while 1.7 is written FF.
    auto channel = [](float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    char buffer[16];
    // Alpha is compared after rounding, so 0.999 (254.7, rounded to 255) is left out just like 1.
    if (channel(color.a) == 255)
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", channel(color.r), channel(color.g),
                      channel(color.b));
    else
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", channel(color.r), channel(color.g),
                      channel(color.b), channel(color.a));
    return buffer;
}

void JsonFieldCollector::Visit(std::string_view name, const FieldRef& field, const FieldOptions&) {
    const std::string key(name);
    VisitField(FieldCases{
                   [&](const ValueField<bool>& f) { _values[key] = f.value; },
                   [&](const ValueField<int>& f) { _values[key] = f.value; },
                   [&](const ValueField<int64_t>& f) { _values[key] = f.value; },
                   [&](const ValueField<float>& f) { _values[key] = ShortestDouble(f.value); },
                   [&](const ValueField<std::string>& f) { _values[key] = f.value; },
                   [&](const ValueField<glm::vec2>& f) {
                       _values[key] = {ShortestDouble(f.value.x), ShortestDouble(f.value.y)};
                   },
                   [&](const ValueField<glm::vec3>& f) {
                       _values[key] = {ShortestDouble(f.value.x), ShortestDouble(f.value.y),
                                       ShortestDouble(f.value.z)};
                   },
                   [&](const ValueField<std::vector<float>>& f) {
                       // Starts as an explicit array so that an empty vector is written as [] and
                       // not as null.
                       nlohmann::json list = nlohmann::json::array();
                       for (float element : f.value) list.push_back(ShortestDouble(element));
                       _values[key] = list;
                   },
                   [&](const ColorField& f) { _values[key] = ColorText(f.value); },
                   [&](const EnumField& f) {
                       // An index outside the names adds no entry at all, so the key is absent
                       // from the result.
                       if (f.index >= 0 && static_cast<size_t>(f.index) < f.names.size())
                           _values[key] = std::string(f.names[static_cast<size_t>(f.index)]);
                   },
                   // Wiring, not tuning.
                   [](const ReferenceField&) {},
                   [](const ReferenceListField&) {},
                   [&](const NestedField& f) {
                       // The inner collector has an object of its own, so a nested field cannot
                       // overwrite an outer one of the same name.
                       JsonFieldCollector inner;
                       f.fields(inner);
                       _values[key] = inner._values;
                   },
                   [&](const NestedListField& f) {
                       nlohmann::json groups = nlohmann::json::array();
                       for (size_t i = 0; i < f.size; ++i) {
                           JsonFieldCollector inner;
                           f.entry(i, inner);
                           groups.push_back(inner._values);
                       }
                       _values[key] = groups;
                   },
               },
               field);
}

}  // namespace engine
