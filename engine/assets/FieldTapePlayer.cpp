#include "engine/assets/FieldTapePlayer.h"

#include <stdexcept>
#include <string>

namespace engine {

void FieldTapePlayer::Field(std::string_view name, bool& value, const FieldOptions&) {
    Play(name, value);
}

void FieldTapePlayer::Field(std::string_view name, int& value, const FieldOptions&) {
    Play(name, value);
}

void FieldTapePlayer::Field(std::string_view name, int64_t& value, const FieldOptions&) {
    Play(name, value);
}

void FieldTapePlayer::Field(std::string_view name, float& value, const FieldOptions&) {
    Play(name, value);
}

void FieldTapePlayer::Field(std::string_view name, std::string& value, const FieldOptions&) {
    Play(name, value);
}

void FieldTapePlayer::Field(std::string_view name, glm::vec2& value, const FieldOptions&) {
    Play(name, value);
}

void FieldTapePlayer::Field(std::string_view name, glm::vec3& value, const FieldOptions&) {
    Play(name, value);
}

void FieldTapePlayer::Field(std::string_view name, std::vector<float>& value, const FieldOptions&) {
    Play(name, value);
}

void FieldTapePlayer::Color(std::string_view name, glm::vec4& value, const FieldOptions&) {
    Play(name, value);
}

void FieldTapePlayer::Enum(std::string_view name, int& value, std::span<const std::string_view>,
                           const FieldOptions&) {
    Play(name, value);
}

void FieldTapePlayer::Reference(std::string_view name, ReferenceSlot& slot, const FieldOptions&) {
    slot.Assign(Object(Take<FieldTape::ObjectRef>(name).object));
}

void FieldTapePlayer::ReferenceList(std::string_view name, ReferenceListSlot& slot, const FieldOptions&) {
    slot.Clear();
    for (int index : Take<FieldTape::ObjectRefs>(name).objects) slot.Append(Object(index));
}

void FieldTapePlayer::Nested(std::string_view name, const std::function<void(FieldVisitor&)>& fields) {
    const FieldTape::Value& value = Next(name);
    if (std::holds_alternative<FieldTape::Absent>(value)) return;
    const auto* groups = std::get_if<FieldTape::Groups>(&value);
    if (!groups || groups->groups.size() != 1) throw Mismatch(name);
    FieldTapePlayer inner(groups->groups.front(), _objects);
    fields(inner);
}

void FieldTapePlayer::NestedList(std::string_view name, size_t, const std::function<void(size_t)>& resize,
                                 const std::function<void(size_t, FieldVisitor&)>& entry) {
    const FieldTape::Value& value = Next(name);
    if (std::holds_alternative<FieldTape::Absent>(value)) return;
    const auto* groups = std::get_if<FieldTape::Groups>(&value);
    if (!groups) throw Mismatch(name);
    resize(groups->groups.size());
    for (size_t i = 0; i < groups->groups.size(); ++i) {
        FieldTapePlayer inner(groups->groups[i], _objects);
        entry(i, inner);
    }
}

const FieldTape::Value& FieldTapePlayer::Next(std::string_view name) {
    if (_next >= _tape.entries.size() || _tape.entries[_next].name != name) throw Mismatch(name);
    return _tape.entries[_next++].value;
}

SceneObject* FieldTapePlayer::Object(int index) const {
    return index >= 0 && static_cast<size_t>(index) < _objects.size() ? _objects[index] : nullptr;
}

std::logic_error FieldTapePlayer::Mismatch(std::string_view name) const {
    return std::logic_error("field tape: \"" + std::string(name) + "\" asked for out of the recorded order");
}

}  // namespace engine
