#pragma once

#include <nlohmann/json.hpp>

#include "engine/assets/FieldVisitor.h"

namespace engine {

// Writes a component's tunable fields into a JSON object, in the form the scene loader reads:
// colours as "#RRGGBB(AA)", enumerations by name, floats by their shortest text. References are
// left out: they are wiring, not tuning.
class JsonFieldCollector final : public FieldVisitor {
public:
    const nlohmann::json& Values() const { return _values; }

    void Visit(std::string_view name, const FieldRef& field, const FieldOptions& options) override;

    // The double whose shortest text is the float's, so 0.07f is written "0.07".
    static double ShortestDouble(float value);
    static std::string ColorText(const glm::vec4& color);

private:
    nlohmann::json _values = nlohmann::json::object();
};

}  // namespace engine
