#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/assets/FieldVisitor.h"

namespace engine {

// Fills a component's fields from its JSON object, checking each one. Fields absent from the file
// keep the component's defaults; unknown keys are errors, as they are usually typos.
class JsonFieldReader final : public FieldVisitor {
public:
    using ObjectLookup = std::function<SceneObject*(int64_t id)>;

    // A partial reader (overrides of a template instance) leaves absent required fields alone.
    JsonFieldReader(const nlohmann::json& source, std::string context, ObjectLookup lookup,
                    bool partial = false);

    // Throws LoadError naming the first key that no field read.
    void CheckAllKeysUsed(std::initializer_list<std::string_view> ignored = {}) const;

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
    void Reference(std::string_view name, ReferenceSlot& slot, const FieldOptions& options) override;
    void ReferenceList(std::string_view name, ReferenceListSlot& slot, const FieldOptions& options) override;
    void Nested(std::string_view name, const std::function<void(FieldVisitor&)>& fields) override;
    void NestedList(std::string_view name, size_t size, const std::function<void(size_t)>& resize,
                    const std::function<void(size_t, FieldVisitor&)>& entry) override;
    using FieldVisitor::NestedList;
    void Invalid(std::string_view field, const std::string& message) override { Fail(field, message); }
    bool AllFieldsRead() const override { return _allFieldsRead; }
    void SetAllFieldsRead() { _allFieldsRead = true; }
    using FieldVisitor::Enum;
    using FieldVisitor::Reference;
    using FieldVisitor::ReferenceList;

    [[noreturn]] void Fail(std::string_view field, const std::string& message) const;

private:
    const nlohmann::json* Take(std::string_view name, const FieldOptions& options);
    double Number(std::string_view name, const nlohmann::json& value, const FieldOptions& options) const;
    float Single(std::string_view name, const nlohmann::json& value, const FieldOptions& options) const;
    int64_t Integer(std::string_view name, const nlohmann::json& value, const FieldOptions& options,
                    int64_t lowest, int64_t highest) const;
    SceneObject* Resolve(std::string_view name, const nlohmann::json& value, const std::string& kind) const;
    std::vector<float> Numbers(std::string_view name, const nlohmann::json& value, size_t count) const;

    const nlohmann::json& _source;
    std::string _context;
    ObjectLookup _lookup;
    std::set<std::string, std::less<>> _used;
    bool _partial = false;
    bool _allFieldsRead = false;
};

// The JSON value as a short text for error messages.
std::string DescribeJson(const nlohmann::json& value);

}  // namespace engine
