#pragma once

#include <cstdint>

namespace engine {

// A checked reference into a SlotMap. The slot's generation changes whenever its object is removed,
// so a handle kept past its object's life is seen as stale instead of reaching a reused slot.
template <class Tag>
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // never issued: a default handle refers to nothing

    bool IsNull() const { return generation == 0; }
    friend bool operator==(const Handle&, const Handle&) = default;
};

using BodyId = Handle<struct BodyTag>;
using HingeId = Handle<struct HingeTag>;

}  // namespace engine
