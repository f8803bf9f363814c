#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// The values a component's Reflect took from a reader, in the order it asked for them. Played back
// to a new component of the same type under a copy of the same objects (FieldTapePlayer), they give
// it the same fields without reading and checking the file again.
struct FieldTape {
    // Nested or NestedList found nothing in the file: its callbacks were not called.
    struct Absent {};
    // An object of the recorded set, by its index; -1 for none.
    struct ObjectRef {
        int object = -1;
    };
    struct ObjectRefs {
        std::vector<int> objects;
    };
    // The groups of a Nested (one) or NestedList (one per entry).
    struct Groups {
        std::vector<FieldTape> groups;
    };
    using Value = std::variant<Absent, bool, int, std::int64_t, float, std::string, glm::vec2, glm::vec3,
                               glm::vec4, std::vector<float>, ObjectRef, ObjectRefs, Groups>;
    struct Entry {
        std::string name;
        Value value;
    };

    std::vector<Entry> entries;
};

}  // namespace engine
