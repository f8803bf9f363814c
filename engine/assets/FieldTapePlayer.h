#pragma once

#include <cstddef>
#include <vector>

#include "engine/assets/FieldTape.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Assert.h"

namespace engine {

// Gives a component the values of a tape recorded from another of the same type, in the order its
// Reflect asks for them; references go to the objects at the recorded indices. Nothing is checked
// beyond the order: the recording already was. A Reflect must ask for what it asked for when the
// tape was recorded; one that asks for something else is a broken component (asserted; the field
// keeps its value).
class FieldTapePlayer final : public FieldVisitor {
public:
    FieldTapePlayer(const FieldTape& tape, const std::vector<SceneObject*>& objects)
        : _tape(tape), _objects(objects) {}

    void Visit(std::string_view name, const FieldRef& field, const FieldOptions& options) override;

private:
    // Null, after the assertion, for a field out of the recorded order or of another kind.
    const FieldTape::Value* Next(std::string_view name);
    template <class T>
    const T* Take(std::string_view name) {
        const FieldTape::Value* value = Next(name);
        const T* held = value ? std::get_if<T>(value) : nullptr;
        FERRIS_ASSERT(!value || held, "a Reflect asked for a field of another kind than it recorded");
        return held;
    }
    // The groups of a Nested or NestedList, or none when the recording found it absent.
    const FieldTape::Groups* TakeGroups(std::string_view name);
    SceneObject* Object(int index) const;

    const FieldTape& _tape;
    const std::vector<SceneObject*>& _objects;
    std::size_t _next = 0;
};

}  // namespace engine
