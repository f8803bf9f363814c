#pragma once

#include "engine/assets/FieldVisitor.h"

// Draws an editor for every field it visits, in the current ImGui window, and writes edits straight
// into the fields. Labels carry the field's unit and range, so a new field shows up by itself.
class ImGuiFieldEditor final : public engine::FieldVisitor {
public:
    bool Changed() const { return _changed; }

    void Visit(std::string_view name, const engine::FieldRef& field,
               const engine::FieldOptions& options) override;

private:
    void EditList(std::string_view name, std::vector<float>& value, const engine::FieldOptions& options);
    void EditEnum(std::string_view name, const engine::EnumField& field, const engine::FieldOptions& options);
    void EditGroups(std::string_view name, const engine::NestedListField& groups);

    bool _changed = false;
};
