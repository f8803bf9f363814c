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

    void Field(std::string_view name, bool& value, const FieldOptions& options) override;
    void Field(std::string_view name, int& value, const FieldOptions& options) override;
    void Field(std::string_view name, int64_t& value, const FieldOptions& options) override;
    void Field(std::string_view name, float& value, const FieldOptions& options) override;
    void Field(std::string_view name, std::string& value, const FieldOptions& options) override;
    void Field(std::string_view name, glm::vec2& value, const FieldOptions& options) override;
    void Field(std::string_view name, glm::vec3& value, const FieldOptions& options) override;
    void Field(std::string_view name, std::vector<float>& value, const FieldOptions& options) override;
    void Color(std::string_view name, glm::vec4& value, const FieldOptions& options) override;
    void Enum(std::string_view name, int& value, std::span<const std::string_view> names,
              const FieldOptions& options) override;
    void Reference(std::string_view, ReferenceSlot&, const FieldOptions&) override {}
    void ReferenceList(std::string_view, ReferenceListSlot&, const FieldOptions&) override {}
    void Nested(std::string_view name, const std::function<void(FieldVisitor&)>& fields) override;
    void NestedList(std::string_view name, size_t size, const std::function<void(size_t)>& resize,
                    const std::function<void(size_t, FieldVisitor&)>& entry) override;
    using FieldVisitor::Enum;
    using FieldVisitor::NestedList;
    using FieldVisitor::Reference;
    using FieldVisitor::ReferenceList;

    // The double whose shortest text is the float's, so 0.07f is written "0.07".
    static double ShortestDouble(float value);
    static std::string ColorText(const glm::vec4& color);

private:
    nlohmann::json _values = nlohmann::json::object();
};

}  // namespace engine
