#pragma once

#include <cstdint>

namespace engine {

// Names one object kept in a SlotMap: the map, its slot and the slot's generation when the object
// was put there. The generation changes whenever the slot's object is removed, so a handle kept past
// its object's life is seen as stale and never reaches the slot's next object. `Tag` keeps the
// handles of different kinds of map apart (a body's handle is not a hinge's), `map` those of two
// maps of one kind (a body of one world is not a body of another).
template <class Tag, class Generation = std::uint32_t>
struct Handle {
    std::uint32_t index = 0;
    Generation generation = 0;  // never issued: a default handle names nothing
    std::uint32_t map = 0;  // the serial number of the map that issued it

    bool IsNull() const { return generation == 0; }
    friend bool operator==(const Handle&, const Handle&) = default;
};

}  // namespace engine
