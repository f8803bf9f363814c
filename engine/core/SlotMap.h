#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Handle.h"

namespace engine {

// Owns objects by slot and hands out generation-checked handles to them. Removing an object frees
// its slot for reuse under the next generation; a slot whose generation has run through all its
// values is retired instead of wrapping round, so no stale handle ever names a newer object.
// Objects are held by pointer: references to them stay valid while other objects come and go.
// Each map's serial number, which its handles carry.
inline std::uint32_t NextSlotMapSerial() {
    static std::atomic<std::uint32_t> serial{0};
    return ++serial;
}

template <class T, class Tag, class Generation = std::uint32_t>
class SlotMap {
public:
    using Id = Handle<Tag, Generation>;

    SlotMap() = default;
    SlotMap(const SlotMap&) = delete;
    SlotMap& operator=(const SlotMap&) = delete;

    Id Insert(std::unique_ptr<T> value) {
        FERRIS_ASSERT(value != nullptr, "a slot map holds objects, not nulls");
        std::uint32_t index;
        if (_free.empty()) {
            index = static_cast<std::uint32_t>(_slots.size());
            _slots.emplace_back();
        } else {
            index = _free.back();
            _free.pop_back();
        }
        _slots[index].value = std::move(value);
        ++_size;
        return Id{index, _slots[index].generation, _serial};
    }

    // Null for a stale or null handle. A handle another map issued is a mistake (asserted; null).
    T* Find(Id id) const {
        if (id.IsNull()) return nullptr;
        FERRIS_ASSERT(id.map == _serial, "a handle of another map (another world's?)");
        if (id.map != _serial || id.index >= _slots.size()) return nullptr;
        const Slot& slot = _slots[id.index];
        return slot.generation == id.generation ? slot.value.get() : nullptr;
    }

    // The handle must name a live object (see Find for handles that may be stale).
    T& Get(Id id) const {
        T* found = Find(id);
        FERRIS_ASSERT(found != nullptr, "stale or null handle");
        return *found;
    }

    bool Contains(Id id) const { return Find(id) != nullptr; }

    // Null (and nothing changes) for a stale or null handle.
    std::unique_ptr<T> Remove(Id id) {
        if (Find(id) == nullptr) return nullptr;
        Slot& slot = _slots[id.index];
        if (slot.generation == std::numeric_limits<Generation>::max()) {
            slot.generation = 0;  // retired: matches only null handles, which Find refuses first
        } else {
            ++slot.generation;
            _free.push_back(id.index);
        }
        --_size;
        return std::move(slot.value);
    }

    std::size_t Size() const { return _size; }

    // Visits the live objects in slot order; `visit` must not insert or remove.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (std::uint32_t i = 0; i < _slots.size(); ++i) {
            if (_slots[i].value) visit(Id{i, _slots[i].generation, _serial}, *_slots[i].value);
        }
    }

private:
    struct Slot {
        std::unique_ptr<T> value;
        Generation generation = 1;
    };

    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
    std::size_t _size = 0;
    std::uint32_t _serial = NextSlotMapSerial();
};

}  // namespace engine
