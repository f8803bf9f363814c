#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/assets/FieldOptions.h"
#include "engine/assets/ReferenceSlot.h"

namespace engine {

class FieldVisitor;

// The kinds of field a component can have, each a typed reference to the component's own storage.
// A plain value whose file form is obvious (a number, a text, a vector) is a ValueField<T>; a kind
// with more to it gets a struct of its own beside these.
template <class T>
struct ValueField {
    T& value;
};
struct ColorField {
    glm::vec4& value;
};
// An enumeration stored as its index; the file names it by one of names.
struct EnumField {
    int& index;
    std::span<const std::string_view> names;
};
struct ReferenceField {
    ReferenceSlot& slot;
};
struct ReferenceListField {
    ReferenceListSlot& slot;
};
// A group of fields stored as one JSON object.
struct NestedField {
    const std::function<void(FieldVisitor&)>& fields;
};
// A list of field groups stored as a JSON array of objects. The visitor first calls `resize` with
// the number of entries it holds (a reader: the file's count), then `entry` for each.
struct NestedListField {
    size_t size;
    const std::function<void(size_t)>& resize;
    const std::function<void(size_t, FieldVisitor&)>& entry;
};

// Every field kind, written once. A new kind goes here (and, if it is not a ValueField, gets a
// front function in FieldVisitor below); the build then stops at each visitor's Visit until it has
// a case for it: the reader, the tape recorder and player (they keep a plain value as it is, so
// FieldTape::Value needs its type), the tuning collector and the tuning panel's editor.
using FieldRef = std::variant<ValueField<bool>, ValueField<int>, ValueField<int64_t>, ValueField<float>,
                              ValueField<std::string>, ValueField<glm::vec2>, ValueField<glm::vec3>,
                              ValueField<std::vector<float>>, ColorField, EnumField, ReferenceField,
                              ReferenceListField, NestedField, NestedListField>;

template <class Kind, class Kinds = FieldRef>
struct IsAlternative;
template <class Kind, class... Kinds>
struct IsAlternative<Kind, std::variant<Kinds...>>
    : std::bool_constant<(std::is_same_v<Kind, Kinds> || ...)> {};

template <class Cases, class Kinds = FieldRef>
struct CoversEveryKind;
template <class Cases, class... Kinds>
struct CoversEveryKind<Cases, std::variant<Kinds...>>
    : std::bool_constant<(std::is_invocable_v<Cases&, const Kinds&> && ...)> {};

// A visitor's cases, one callable per field kind: FieldCases{[&](const ColorField& f) {...}, ...}.
template <class... Cases>
struct FieldCases : Cases... {
    using Cases::operator()...;
};
template <class... Cases>
FieldCases(Cases...) -> FieldCases<Cases...>;

// Runs the case for the field's kind. The kinds share no conversions, so leaving one out (and having
// no catch-all `auto` case) fails here, at compile time.
template <class Cases>
void VisitField(Cases&& cases, const FieldRef& field) {
    static_assert(CoversEveryKind<std::remove_cvref_t<Cases>>::value,
                  "this visitor has no case for one of the field kinds in FieldRef");
    std::visit(cases, field);
}

// Walks the fields of a component. Loading, saving and the tuning panel are visitors, so a field
// is described once, in the component's Reflect, and a visitor is one Visit with a case per kind.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    // The one function a visitor implements, with VisitField over its cases.
    virtual void Visit(std::string_view name, const FieldRef& field, const FieldOptions& options) = 0;
    // A rule between fields that the component checks itself; the loader turns it into an error.
    virtual void Invalid(std::string_view /*field*/, const std::string& /*message*/) {}
    // True in the loader's last pass, once every field of the build is read: a rule that looks at
    // another component's fields holds only then (before, that component may still have defaults).
    virtual bool AllFieldsRead() const { return false; }

    // What a Reflect calls: each names its field's kind and visits it.
    template <class T>
    requires IsAlternative<ValueField<T>>::value void Field(std::string_view name, T& value,
                                                            const FieldOptions& options = {}) {
        Visit(name, ValueField<T>{value}, options);
    }
    void Color(std::string_view name, glm::vec4& value, const FieldOptions& options = {}) {
        Visit(name, ColorField{value}, options);
    }
    void Enum(std::string_view name, int& value, std::span<const std::string_view> names,
              const FieldOptions& options = {}) {
        Visit(name, EnumField{value, names}, options);
    }
    template <class E>
    requires std::is_enum_v<E>
    void Enum(std::string_view name, E& value, std::span<const std::string_view> names,
              const FieldOptions& options = {}) {
        int index = static_cast<int>(value);
        Enum(name, index, names, options);
        value = static_cast<E>(index);
    }
    void Reference(std::string_view name, ReferenceSlot& slot, const FieldOptions& options = {}) {
        Visit(name, ReferenceField{slot}, options);
    }
    template <class T>
    void Reference(std::string_view name, Ref<T>& ref, const FieldOptions& options = {}) {
        RefSlot<T> slot(ref);
        Reference(name, slot, options);
    }
    void ReferenceList(std::string_view name, ReferenceListSlot& slot, const FieldOptions& options = {}) {
        Visit(name, ReferenceListField{slot}, options);
    }
    template <class T>
    void ReferenceList(std::string_view name, std::vector<Ref<T>>& refs, const FieldOptions& options = {}) {
        RefListSlot<T> slot(refs);
        ReferenceList(name, slot, options);
    }
    void Nested(std::string_view name, const std::function<void(FieldVisitor&)>& fields) {
        Visit(name, NestedField{fields}, {});
    }
    void NestedList(std::string_view name, size_t size, const std::function<void(size_t)>& resize,
                    const std::function<void(size_t, FieldVisitor&)>& entry) {
        Visit(name, NestedListField{size, resize, entry}, {});
    }
    template <class T, class Fields>
    void NestedList(std::string_view name, std::vector<T>& items, Fields fields) {
        NestedList(
            name, items.size(), [&items](size_t size) { items.resize(size); },
            [&items, &fields](size_t index, FieldVisitor& visitor) { fields(visitor, items[index]); });
    }
};

}  // namespace engine
