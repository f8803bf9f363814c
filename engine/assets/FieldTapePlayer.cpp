/*
 * Plays a recorded FieldTape back into a component's fields. Visit picks the case for the field's
 * kind, and each case fetches its entry through Take or TakeGroups; both rely on Next, the one
 * place that moves the cursor. Nested groups are tapes of their own, each played by a new player
 * with its own cursor and the same object list.
 */
#include "engine/assets/FieldTapePlayer.h"

namespace engine {

void FieldTapePlayer::Visit(std::string_view name, const FieldRef& field, const FieldOptions&) {
    VisitField(
        FieldCases{
            [&]<class T>(const ValueField<T>& f) {
                if (const T* value = Take<T>(name)) f.value = *value;
            },
            [&](const ColorField& f) {
                if (const glm::vec4* value = Take<glm::vec4>(name)) f.value = *value;
            },
            [&](const EnumField& f) {
                if (const int* index = Take<int>(name)) f.index = *index;
            },
            [&](const ReferenceField& f) {
                if (const auto* ref = Take<FieldTape::ObjectRef>(name)) f.slot.Assign(Object(ref->object));
            },
            [&](const ReferenceListField& f) {
                const auto* refs = Take<FieldTape::ObjectRefs>(name);
                if (!refs) return;
                // Drops what the list held by default, so it ends up with the recorded entries
                // only. A recorded -1 appends null, which keeps later entries at their positions.
                f.slot.Clear();
                for (int index : refs->objects) f.slot.Append(Object(index));
            },
            [&](const NestedField& f) {
                const FieldTape::Groups* groups = TakeGroups(name);
                if (!groups) return;
                FERRIS_ASSERT(groups->groups.size() == 1, "a nested field was recorded as a list");
                if (groups->groups.size() != 1) return;
                FieldTapePlayer inner(groups->groups.front(), _objects);
                f.fields(inner);
            },
            [&](const NestedListField& f) {
                const FieldTape::Groups* groups = TakeGroups(name);
                if (!groups) return;
                // Resizing comes first so that entry(i) has an element to fill. A list recorded as
                // empty shrinks to 0 here, while an absent one returned above and keeps its
                // defaults.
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
    const FieldTape::Value* value = Next(name);
    // An absent group is a normal outcome, so it returns before the assertion; Next has already
    // consumed its entry, so the following field still lines up.
    if (!value || std::holds_alternative<FieldTape::Absent>(*value)) return nullptr;
    const auto* groups = std::get_if<FieldTape::Groups>(value);
    FERRIS_ASSERT(groups != nullptr, "a Reflect asked for nested fields where it recorded a value");
    return groups;
}

const FieldTape::Value* FieldTapePlayer::Next(std::string_view name) {
    // On a mismatch the cursor stays put. With a tape of a, b, asking for x gives null, and asking
    // for a afterwards still finds it.
    const bool inOrder = _next < _tape.entries.size() && _tape.entries[_next].name == name;
    FERRIS_ASSERT(inOrder, "a Reflect asked for a field out of the order it recorded");
    return inOrder ? &_tape.entries[_next++].value : nullptr;
}

SceneObject* FieldTapePlayer::Object(int index) const {
    return index >= 0 && static_cast<size_t>(index) < _objects.size() ? _objects[index] : nullptr;
}

}  // namespace engine
