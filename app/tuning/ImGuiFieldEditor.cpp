/*
 * Draws one ImGui widget for each visited field and lets it write into the field's own storage.
 * Visit picks the widget by the field's type and sends lists, enums and nested lists to helpers;
 * nested fields come back through Visit, so the recursion follows the shape of the data. An edit a
 * widget reports sets _changed, which nothing here resets. Visit needs a current ImGui context
 * with a window begun.
 */
#include "tuning/ImGuiFieldEditor.h"

#include <imgui.h>

#include <climits>
#include <cstring>
#include <limits>

namespace {
// "name (unit) [min, max]##name": ImGui shows the part before ## and keys the widget by all of it.
std::string Label(std::string_view name, const engine::FieldOptions& options) {
    // A field "speed" with unit "m/s", min 0 and no max becomes "speed (m/s) [0, inf]##speed". A
    // null or empty unit drops the parentheses, and the brackets go only when both bounds are
    // missing.
    std::string label(name);
    if (options.unit && *options.unit) label += std::string(" (") + options.unit + ")";
    if (options.min || options.max) {
        auto bound = [](const std::optional<double>& b, const char* none) {
            if (!b) return std::string(none);
            char text[32];
            std::snprintf(text, sizeof text, "%g", *b);
            return std::string(text);
        };
        label += " [" + bound(options.min, "-inf") + ", " + bound(options.max, "inf") + "]";
    }
    return label + "##" + std::string(name);
}

template <class T>
T Clamp(T value, const engine::FieldOptions& options) {
    // The maximum is applied last, so it wins if the bounds cross: 5 with min 8 and max 6 goes to
    // 8, then to 6.
    if (options.min && static_cast<double>(value) < *options.min) value = static_cast<T>(*options.min);
    if (options.max && static_cast<double>(value) > *options.max) value = static_cast<T>(*options.max);
    return value;
}
}  // namespace

void ImGuiFieldEditor::Visit(std::string_view name, const engine::FieldRef& field,
                             const engine::FieldOptions& options) {
    using namespace engine;
    const std::string label = Label(name, options);
    VisitField(FieldCases{
                   [&](const ValueField<bool>& f) { _changed |= ImGui::Checkbox(label.c_str(), &f.value); },
                   [&](const ValueField<int>& f) {
                       // A slider needs both ends, so a field with one bound or none gets a drag
                       // and Clamp holds the single bound. The slider needs Clamp too, since ImGui
                       // lets a value typed after Ctrl+click leave the range.
                       bool edited =
                           options.min && options.max
                               ? ImGui::SliderInt(label.c_str(), &f.value, static_cast<int>(*options.min),
                                                  static_cast<int>(*options.max))
                               : ImGui::DragInt(label.c_str(), &f.value, 0.2f);
                       f.value = Clamp(f.value, options);
                       _changed |= edited;
                   },
                   [&](const ValueField<int64_t>& f) {
                       _changed |= ImGui::DragScalar(label.c_str(), ImGuiDataType_S64, &f.value, 1.0f);
                       f.value = Clamp(f.value, options);
                   },
                   [&](const ValueField<float>& f) {
                       // A minimum and maximum of 0 tell DragFloat to set no limits; the field's
                       // own bound is kept by Clamp.
                       bool edited =
                           options.min && options.max
                               ? ImGui::SliderFloat(label.c_str(), &f.value, static_cast<float>(*options.min),
                                                    static_cast<float>(*options.max))
                               : ImGui::DragFloat(label.c_str(), &f.value, 0.01f, 0.0f, 0.0f, "%.3f");
                       f.value = Clamp(f.value, options);
                       _changed |= edited;
                   },
                   [&](const ValueField<std::string>& f) {
                       char buffer[256];
                       // InputText edits a plain char buffer, so the string is copied in on each
                       // visit. It is copied back only on an edit, so just showing a string longer
                       // than 255 bytes leaves it whole.
                       std::snprintf(buffer, sizeof buffer, "%s", f.value.c_str());
                       if (ImGui::InputText(label.c_str(), buffer, sizeof buffer)) {
                           f.value = buffer;
                           _changed = true;
                       }
                   },
                   [&](const ValueField<glm::vec2>& f) {
                       // The widget gets a pointer to x and reads on from there, which works
                       // because glm keeps the components side by side.
                       _changed |= ImGui::DragFloat2(label.c_str(), &f.value.x, 0.01f);
                   },
                   [&](const ValueField<glm::vec3>& f) {
                       _changed |= ImGui::DragFloat3(label.c_str(), &f.value.x, 0.01f);
                   },
                   [&](const ValueField<std::vector<float>>& f) { EditList(name, f.value, options); },
                   [&](const ColorField& f) { _changed |= ImGui::ColorEdit4(label.c_str(), &f.value.x); },
                   [&](const EnumField& f) { EditEnum(name, f, options); },
                   [&](const ReferenceField&) {
                       // A string_view need not end in a zero byte, so its length goes along with
                       // the pointer.
                       ImGui::TextDisabled("%.*s: reference", static_cast<int>(name.size()), name.data());
                   },
                   [&](const ReferenceListField&) {
                       ImGui::TextDisabled("%.*s: references", static_cast<int>(name.size()), name.data());
                   },
                   [&](const NestedField& f) {
                       // This return leaves only the lambda. TreePop is owed only for an open
                       // node, and a closed one does not visit its fields.
                       if (!ImGui::TreeNode(std::string(name).c_str())) return;
                       f.fields(*this);
                       ImGui::TreePop();
                   },
                   [&](const NestedListField& f) { EditGroups(name, f); },
               },
               field);
}

void ImGuiFieldEditor::EditList(std::string_view name, std::vector<float>& value,
                                const engine::FieldOptions& options) {
    if (!ImGui::TreeNode(Label(name, options).c_str())) return;
    for (size_t i = 0; i < value.size(); ++i) {
        // Every element uses the label "##element", so the index on the ID stack is what keeps the
        // widgets apart.
        ImGui::PushID(static_cast<int>(i));
        _changed |= ImGui::DragFloat("##element", &value[i], 0.01f);
        value[i] = Clamp(value[i], options);
        ImGui::PopID();
    }
    ImGui::TreePop();
}

void ImGuiFieldEditor::EditEnum(std::string_view name, const engine::EnumField& field,
                                const engine::FieldOptions& options) {
    int& value = field.index;
    // An index outside the names shows as "?" and stays as it is until a name is picked.
    const std::string current =
        value >= 0 && static_cast<size_t>(value) < field.names.size() ? std::string(field.names[value]) : "?";
    if (!ImGui::BeginCombo(Label(name, options).c_str(), current.c_str())) return;
    for (size_t i = 0; i < field.names.size(); ++i) {
        const bool selected = static_cast<int>(i) == value;
        // Selectable also reports a click on the name already chosen; that is not a change.
        if (ImGui::Selectable(std::string(field.names[i]).c_str(), selected) && !selected) {
            value = static_cast<int>(i);
            _changed = true;
        }
    }
    ImGui::EndCombo();
}

void ImGuiFieldEditor::EditGroups(std::string_view name, const engine::NestedListField& groups) {
    if (!ImGui::TreeNode(std::string(name).c_str())) return;
    for (size_t i = 0; i < groups.size; ++i) {
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::TreeNode("entry", "%zu", i)) {
            // The entry's fields are visited by this same editor, so their edits reach the same
            // _changed.
            groups.entry(i, *this);
            ImGui::TreePop();
        }
        ImGui::PopID();
    }
    ImGui::TreePop();
}
