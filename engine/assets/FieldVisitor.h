#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FieldOptions.h"
#include "engine/assets/ReferenceSlot.h"

namespace engine {

// Walks the fields of a component. Loading, saving and the tuning panel are visitors, so a field
// is described once, in the component's Reflect.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Field(std::string_view name, bool& value, const FieldOptions& options = {}) = 0;
    virtual void Field(std::string_view name, int& value, const FieldOptions& options = {}) = 0;
    virtual void Field(std::string_view name, int64_t& value, const FieldOptions& options = {}) = 0;
    virtual void Field(std::string_view name, float& value, const FieldOptions& options = {}) = 0;
    virtual void Field(std::string_view name, std::string& value, const FieldOptions& options = {}) = 0;
    virtual void Field(std::string_view name, glm::vec2& value, const FieldOptions& options = {}) = 0;
    virtual void Field(std::string_view name, glm::vec3& value, const FieldOptions& options = {}) = 0;
    virtual void Field(std::string_view name, std::vector<float>& value,
                       const FieldOptions& options = {}) = 0;
    virtual void Color(std::string_view name, glm::vec4& value, const FieldOptions& options = {}) = 0;
    // An enumeration stored as its index; the file names it by one of names.
    virtual void Enum(std::string_view name, int& value, std::span<const std::string_view> names,
                      const FieldOptions& options = {}) = 0;
    virtual void Reference(std::string_view name, ReferenceSlot& slot, const FieldOptions& options = {}) = 0;
    virtual void ReferenceList(std::string_view name, ReferenceListSlot& slot,
                               const FieldOptions& options = {}) = 0;
    // A rule between fields that the component checks itself; the loader turns it into an error.
    virtual void Invalid(std::string_view /*field*/, const std::string& /*message*/) {}
    // True in the loader's last pass, once every field of the build is read: a rule that looks at
    // another component's fields holds only then (before, that component may still have defaults).
    virtual bool AllFieldsRead() const { return false; }
    // A group of fields stored as one JSON object.
    virtual void Nested(std::string_view name, const std::function<void(FieldVisitor&)>& fields) = 0;
    // A list of field groups stored as a JSON array of objects. The visitor first calls `resize`
    // with the number of entries it holds (a reader: the file's count), then `entry` for each.
    virtual void NestedList(std::string_view name, size_t size, const std::function<void(size_t)>& resize,
                            const std::function<void(size_t, FieldVisitor&)>& entry) = 0;

    template <class T>
    void Reference(std::string_view name, Ref<T>& ref, const FieldOptions& options = {}) {
        RefSlot<T> slot(ref);
        Reference(name, slot, options);
    }
    template <class T>
    void ReferenceList(std::string_view name, std::vector<Ref<T>>& refs, const FieldOptions& options = {}) {
        RefListSlot<T> slot(refs);
        ReferenceList(name, slot, options);
    }
    template <class T, class Fields>
    void NestedList(std::string_view name, std::vector<T>& items, Fields fields) {
        NestedList(
            name, items.size(), [&items](size_t size) { items.resize(size); },
            [&items, &fields](size_t index, FieldVisitor& visitor) { fields(visitor, items[index]); });
    }
    template <class E>
    requires std::is_enum_v<E>
    void Enum(std::string_view name, E& value, std::span<const std::string_view> names,
              const FieldOptions& options = {}) {
        int index = static_cast<int>(value);
        Enum(name, index, names, options);
        value = static_cast<E>(index);
    }
};

}  // namespace engine
