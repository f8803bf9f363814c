#include "tuning/ImGuiFieldEditor.h"

#include <imgui.h>

#include <climits>
#include <cstring>
#include <limits>

namespace {
// "name (unit) [min, max]##name": ImGui shows the part before ## and keys the widget by all of it.
std::string Label(std::string_view name, const engine::FieldOptions& options) {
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
    if (options.min && static_cast<double>(value) < *options.min) value = static_cast<T>(*options.min);
    if (options.max && static_cast<double>(value) > *options.max) value = static_cast<T>(*options.max);
    return value;
}
}  // namespace

void ImGuiFieldEditor::Field(std::string_view name, bool& value, const engine::FieldOptions& options) {
    _changed |= ImGui::Checkbox(Label(name, options).c_str(), &value);
}

void ImGuiFieldEditor::Field(std::string_view name, int& value, const engine::FieldOptions& options) {
    bool edited = options.min && options.max
                      ? ImGui::SliderInt(Label(name, options).c_str(), &value, static_cast<int>(*options.min),
                                         static_cast<int>(*options.max))
                      : ImGui::DragInt(Label(name, options).c_str(), &value, 0.2f);
    value = Clamp(value, options);
    _changed |= edited;
}

void ImGuiFieldEditor::Field(std::string_view name, int64_t& value, const engine::FieldOptions& options) {
    _changed |= ImGui::DragScalar(Label(name, options).c_str(), ImGuiDataType_S64, &value, 1.0f);
    value = Clamp(value, options);
}

void ImGuiFieldEditor::Field(std::string_view name, float& value, const engine::FieldOptions& options) {
    bool edited = options.min && options.max
                      ? ImGui::SliderFloat(Label(name, options).c_str(), &value,
                                           static_cast<float>(*options.min), static_cast<float>(*options.max))
                      : ImGui::DragFloat(Label(name, options).c_str(), &value, 0.01f, 0.0f, 0.0f, "%.3f");
    value = Clamp(value, options);
    _changed |= edited;
}

void ImGuiFieldEditor::Field(std::string_view name, std::string& value, const engine::FieldOptions& options) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%s", value.c_str());
    if (ImGui::InputText(Label(name, options).c_str(), buffer, sizeof buffer)) {
        value = buffer;
        _changed = true;
    }
}

void ImGuiFieldEditor::Field(std::string_view name, glm::vec2& value, const engine::FieldOptions& options) {
    _changed |= ImGui::DragFloat2(Label(name, options).c_str(), &value.x, 0.01f);
}

void ImGuiFieldEditor::Field(std::string_view name, glm::vec3& value, const engine::FieldOptions& options) {
    _changed |= ImGui::DragFloat3(Label(name, options).c_str(), &value.x, 0.01f);
}

void ImGuiFieldEditor::Field(std::string_view name, std::vector<float>& value,
                             const engine::FieldOptions& options) {
    if (!ImGui::TreeNode(Label(name, options).c_str())) return;
    for (size_t i = 0; i < value.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        _changed |= ImGui::DragFloat("##element", &value[i], 0.01f);
        value[i] = Clamp(value[i], options);
        ImGui::PopID();
    }
    ImGui::TreePop();
}

void ImGuiFieldEditor::Color(std::string_view name, glm::vec4& value, const engine::FieldOptions& options) {
    _changed |= ImGui::ColorEdit4(Label(name, options).c_str(), &value.x);
}

void ImGuiFieldEditor::Enum(std::string_view name, int& value, std::span<const std::string_view> names,
                            const engine::FieldOptions& options) {
    const std::string current =
        value >= 0 && static_cast<size_t>(value) < names.size() ? std::string(names[value]) : "?";
    if (!ImGui::BeginCombo(Label(name, options).c_str(), current.c_str())) return;
    for (size_t i = 0; i < names.size(); ++i) {
        const bool selected = static_cast<int>(i) == value;
        if (ImGui::Selectable(std::string(names[i]).c_str(), selected) && !selected) {
            value = static_cast<int>(i);
            _changed = true;
        }
    }
    ImGui::EndCombo();
}

void ImGuiFieldEditor::Reference(std::string_view name, engine::ReferenceSlot&, const engine::FieldOptions&) {
    ImGui::TextDisabled("%.*s: reference", static_cast<int>(name.size()), name.data());
}

void ImGuiFieldEditor::ReferenceList(std::string_view name, engine::ReferenceListSlot&,
                                     const engine::FieldOptions&) {
    ImGui::TextDisabled("%.*s: references", static_cast<int>(name.size()), name.data());
}

void ImGuiFieldEditor::Nested(std::string_view name,
                              const std::function<void(engine::FieldVisitor&)>& fields) {
    if (!ImGui::TreeNode(std::string(name).c_str())) return;
    fields(*this);
    ImGui::TreePop();
}

void ImGuiFieldEditor::NestedList(std::string_view name, size_t size, const std::function<void(size_t)>&,
                                  const std::function<void(size_t, engine::FieldVisitor&)>& entry) {
    if (!ImGui::TreeNode(std::string(name).c_str())) return;
    for (size_t i = 0; i < size; ++i) {
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::TreeNode("entry", "%zu", i)) {
            entry(i, *this);
            ImGui::TreePop();
        }
        ImGui::PopID();
    }
    ImGui::TreePop();
}
