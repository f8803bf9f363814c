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

    void Visit(std::string_view name, const FieldRef& field, const FieldOptions& options) override;
    void Invalid(std::string_view field, const std::string& message) override { Fail(field, message); }
    bool AllFieldsRead() const override { return _allFieldsRead; }
    void SetAllFieldsRead() { _allFieldsRead = true; }

    [[noreturn]] void Fail(std::string_view field, const std::string& message) const;

private:
    const nlohmann::json* Take(std::string_view name, const FieldOptions& options);
    double Number(std::string_view name, const nlohmann::json& value, const FieldOptions& options) const;
    float Single(std::string_view name, const nlohmann::json& value, const FieldOptions& options) const;
    int64_t Integer(std::string_view name, const nlohmann::json& value, const FieldOptions& options,
                    int64_t lowest, int64_t highest) const;
    SceneObject* Resolve(std::string_view name, const nlohmann::json& value, const std::string& kind) const;
    std::vector<float> Numbers(std::string_view name, const nlohmann::json& value, size_t count) const;
    glm::vec4 ColorOf(std::string_view name, const nlohmann::json& value) const;
    int EnumIndex(std::string_view name, const nlohmann::json& value,
                  std::span<const std::string_view> names) const;
    void Assign(std::string_view name, const nlohmann::json& value, ReferenceSlot& slot,
                const FieldOptions& options) const;
    void AssignAll(std::string_view name, const nlohmann::json& value, ReferenceListSlot& slot,
                   const FieldOptions& options) const;
    void ReadGroup(std::string_view name, const nlohmann::json& value, const NestedField& group) const;
    void ReadGroups(std::string_view name, const nlohmann::json& value, const NestedListField& groups) const;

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
