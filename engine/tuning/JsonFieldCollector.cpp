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
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return std::strtod(buffer, nullptr);
}

std::string JsonFieldCollector::ColorText(const glm::vec4& color) {
    auto channel = [](float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    char buffer[16];
    if (channel(color.a) == 255)
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", channel(color.r), channel(color.g),
                      channel(color.b));
    else
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", channel(color.r), channel(color.g),
                      channel(color.b), channel(color.a));
    return buffer;
}

void JsonFieldCollector::Field(std::string_view name, bool& value, const FieldOptions&) {
    _values[std::string(name)] = value;
}
void JsonFieldCollector::Field(std::string_view name, int& value, const FieldOptions&) {
    _values[std::string(name)] = value;
}
void JsonFieldCollector::Field(std::string_view name, int64_t& value, const FieldOptions&) {
    _values[std::string(name)] = value;
}
void JsonFieldCollector::Field(std::string_view name, float& value, const FieldOptions&) {
    _values[std::string(name)] = ShortestDouble(value);
}
void JsonFieldCollector::Field(std::string_view name, std::string& value, const FieldOptions&) {
    _values[std::string(name)] = value;
}
void JsonFieldCollector::Field(std::string_view name, glm::vec2& value, const FieldOptions&) {
    _values[std::string(name)] = {ShortestDouble(value.x), ShortestDouble(value.y)};
}
void JsonFieldCollector::Field(std::string_view name, glm::vec3& value, const FieldOptions&) {
    _values[std::string(name)] = {ShortestDouble(value.x), ShortestDouble(value.y), ShortestDouble(value.z)};
}
void JsonFieldCollector::Field(std::string_view name, std::vector<float>& value, const FieldOptions&) {
    nlohmann::json list = nlohmann::json::array();
    for (float element : value) list.push_back(ShortestDouble(element));
    _values[std::string(name)] = list;
}
void JsonFieldCollector::Color(std::string_view name, glm::vec4& value, const FieldOptions&) {
    _values[std::string(name)] = ColorText(value);
}
void JsonFieldCollector::Enum(std::string_view name, int& value, std::span<const std::string_view> names,
                              const FieldOptions&) {
    if (value >= 0 && static_cast<size_t>(value) < names.size())
        _values[std::string(name)] = std::string(names[static_cast<size_t>(value)]);
}
void JsonFieldCollector::Nested(std::string_view name, const std::function<void(FieldVisitor&)>& fields) {
    JsonFieldCollector inner;
    fields(inner);
    _values[std::string(name)] = inner._values;
}
void JsonFieldCollector::NestedList(std::string_view name, size_t size, const std::function<void(size_t)>&,
                                    const std::function<void(size_t, FieldVisitor&)>& entry) {
    nlohmann::json list = nlohmann::json::array();
    for (size_t i = 0; i < size; ++i) {
        JsonFieldCollector inner;
        entry(i, inner);
        list.push_back(inner._values);
    }
    _values[std::string(name)] = list;
}

}  // namespace engine
