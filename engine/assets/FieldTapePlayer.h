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

    void Field(std::string_view name, bool& value, const FieldOptions& options) override;
    void Field(std::string_view name, int& value, const FieldOptions& options) override;
    void Field(std::string_view name, int64_t& value, const FieldOptions& options) override;
    void Field(std::string_view name, float& value, const FieldOptions& options) override;
    void Field(std::string_view name, std::string& value, const FieldOptions& options) override;
    void Field(std::string_view name, glm::vec2& value, const FieldOptions& options) override;
    void Field(std::string_view name, glm::vec3& value, const FieldOptions& options) override;
    void Field(std::string_view name, std::vector<float>& value, const FieldOptions& options) override;
    void Color(std::string_view name, glm::vec4& value, const FieldOptions& options) override;
    void Enum(std::string_view name, int& value, std::span<const std::string_view> names,
              const FieldOptions& options) override;
    void Reference(std::string_view name, ReferenceSlot& slot, const FieldOptions& options) override;
    void ReferenceList(std::string_view name, ReferenceListSlot& slot, const FieldOptions& options) override;
    void Nested(std::string_view name, const std::function<void(FieldVisitor&)>& fields) override;
    void NestedList(std::string_view name, size_t size, const std::function<void(size_t)>& resize,
                    const std::function<void(size_t, FieldVisitor&)>& entry) override;
    using FieldVisitor::Enum;
    using FieldVisitor::NestedList;
    using FieldVisitor::Reference;
    using FieldVisitor::ReferenceList;

private:
    const FieldTape::Value& Next(std::string_view name);
    template <class T>
    const T& Take(std::string_view name) {
        const FieldTape::Value& value = Next(name);
        if (const T* held = std::get_if<T>(&value)) return *held;
        throw Mismatch(name);
    }
    template <class T>
    void Play(std::string_view name, T& value) {
        value = Take<T>(name);
    }
    SceneObject* Object(int index) const;
    std::logic_error Mismatch(std::string_view name) const;

    const FieldTape& _tape;
    const std::vector<SceneObject*>& _objects;
    std::size_t _next = 0;
};

}  // namespace engine
