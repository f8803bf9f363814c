/*
 * Replays a recorded tape into a component: each field its Reflect visits takes the next entry,
 * which must have the same name and the expected kind of value. Nested groups are tapes within the
 * tape, each played by a player of its own that starts at its first entry and shares the object
 * list.
 */
#include "engine/assets/FieldTapePlayer.h"

#include <stdexcept>
#include <string>

namespace engine {

void FieldTapePlayer::Visit(std::string_view name, const FieldRef& field, const FieldOptions&) {
    VisitField(
        FieldCases{
            [&]<class T>(const ValueField<T>& f) { f.value = Take<T>(name); },
            [&](const ColorField& f) { f.value = Take<glm::vec4>(name); },
            [&](const EnumField& f) { f.index = Take<int>(name); },
            [&](const ReferenceField& f) { f.slot.Assign(Object(Take<FieldTape::ObjectRef>(name).object)); },
            [&](const ReferenceListField& f) {
                // Emptied first, so the list ends up with the recorded targets alone.
                f.slot.Clear();
                for (int index : Take<FieldTape::ObjectRefs>(name).objects) f.slot.Append(Object(index));
            },
            [&](const NestedField& f) {
                const FieldTape::Groups* groups = TakeGroups(name);
                // Absent in the recording: the callback is not run and the component keeps the
                // values it has.
                if (!groups) return;
                if (groups->groups.size() != 1) throw Mismatch(name);
                FieldTapePlayer inner(groups->groups.front(), _objects);
                f.fields(inner);
            },
            [&](const NestedListField& f) {
                const FieldTape::Groups* groups = TakeGroups(name);
                if (!groups) return;
                // The list must have its full size before entries are filled by index.
                f.resize(groups->groups.size());
                for (size_t i = 0; i < groups->groups.size(); ++i) {
                    FieldTapePlayer inner(groups->groups[i], _objects);
                    f.entry(i, inner);
                }
            },
        },
        field);
}

const FieldTape::Groups* FieldTapePlayer::TakeGroups(std::string_view name) {
    const FieldTape::Value& value = Next(name);
    if (std::holds_alternative<FieldTape::Absent>(value)) return nullptr;
    const auto* groups = std::get_if<FieldTape::Groups>(&value);
    if (!groups) throw Mismatch(name);
    return groups;
}

const FieldTape::Value& FieldTapePlayer::Next(std::string_view name) {
    // Names are compared at the current position only, never searched for: with "a", "b" on the
    // tape, asking for "b" first throws. The position moves on only after a match.
    if (_next >= _tape.entries.size() || _tape.entries[_next].name != name) throw Mismatch(name);
    return _tape.entries[_next++].value;
}

SceneObject* FieldTapePlayer::Object(int index) const {
    // The recorder's -1 for no target, like an index past the end, becomes a null reference.
    return index >= 0 && static_cast<size_t>(index) < _objects.size() ? _objects[index] : nullptr;
}

std::logic_error FieldTapePlayer::Mismatch(std::string_view name) const {
    return std::logic_error("field tape: \"" + std::string(name) + "\" asked for out of the recorded order");
}

}  // namespace engine
