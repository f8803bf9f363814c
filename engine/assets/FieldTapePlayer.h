#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "engine/assets/FieldTape.h"
#include "engine/assets/FieldVisitor.h"

namespace engine {

// Gives a component the values of a tape recorded from another of the same type, in the order its
// Reflect asks for them; references go to the objects at the recorded indices. Nothing is checked
// beyond the order: the recording already was. A Reflect that asks for something else than the
// recording did throws std::logic_error.
class FieldTapePlayer final : public FieldVisitor {
public:
    FieldTapePlayer(const FieldTape& tape, const std::vector<SceneObject*>& objects)
        : _tape(tape), _objects(objects) {}

    void Visit(std::string_view name, const FieldRef& field, const FieldOptions& options) override;

private:
    const FieldTape::Value& Next(std::string_view name);
    template <class T>
    const T& Take(std::string_view name) {
        const FieldTape::Value& value = Next(name);
        if (const T* held = std::get_if<T>(&value)) return *held;
        throw Mismatch(name);
    }
    // The groups of a Nested or NestedList, or none when the recording found it absent.
    const FieldTape::Groups* TakeGroups(std::string_view name);
    SceneObject* Object(int index) const;
    std::logic_error Mismatch(std::string_view name) const;

    const FieldTape& _tape;
    const std::vector<SceneObject*>& _objects;
    std::size_t _next = 0;
};

}  // namespace engine
