#pragma once

#include "engine/assets/FieldVisitor.h"

// Draws an editor for every field it visits, in the current ImGui window, and writes edits straight
// into the fields. Labels carry the field's unit and range, so a new field shows up by itself.
class ImGuiFieldEditor final : public engine::FieldVisitor {
public:
    bool Changed() const { return _changed; }

    void Field(std::string_view name, bool& value, const engine::FieldOptions& options) override;
    void Field(std::string_view name, int& value, const engine::FieldOptions& options) override;
    void Field(std::string_view name, int64_t& value, const engine::FieldOptions& options) override;
    void Field(std::string_view name, float& value, const engine::FieldOptions& options) override;
    void Field(std::string_view name, std::string& value, const engine::FieldOptions& options) override;
    void Field(std::string_view name, glm::vec2& value, const engine::FieldOptions& options) override;
    void Field(std::string_view name, glm::vec3& value, const engine::FieldOptions& options) override;
    void Field(std::string_view name, std::vector<float>& value,
               const engine::FieldOptions& options) override;
    void Color(std::string_view name, glm::vec4& value, const engine::FieldOptions& options) override;
    void Enum(std::string_view name, int& value, std::span<const std::string_view> names,
              const engine::FieldOptions& options) override;
    void Reference(std::string_view name, engine::ReferenceSlot& slot,
                   const engine::FieldOptions& options) override;
    void ReferenceList(std::string_view name, engine::ReferenceListSlot& slot,
                       const engine::FieldOptions& options) override;
    void Nested(std::string_view name, const std::function<void(engine::FieldVisitor&)>& fields) override;
    void NestedList(std::string_view name, size_t size, const std::function<void(size_t)>& resize,
                    const std::function<void(size_t, engine::FieldVisitor&)>& entry) override;
    using engine::FieldVisitor::Enum;
    using engine::FieldVisitor::NestedList;
    using engine::FieldVisitor::Reference;
    using engine::FieldVisitor::ReferenceList;

private:
    bool _changed = false;
};
