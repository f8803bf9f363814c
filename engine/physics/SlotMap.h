#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Handle.h"

namespace engine {

// Owns objects by slot and hands out generation-checked handles to them. Removing an object frees its
// slot for reuse under a new generation. Objects are held by pointer, so references to them stay
// valid while other objects come and go.
template <class T, class Tag>
class SlotMap {
public:
    using Id = Handle<Tag>;

    Id Insert(std::unique_ptr<T> value) {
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
        return Id{index, _slots[index].generation};
    }

    T* Find(Id id) const {
        if (id.IsNull() || id.index >= _slots.size()) return nullptr;
        const Slot& slot = _slots[id.index];
        return slot.generation == id.generation ? slot.value.get() : nullptr;
    }

    std::unique_ptr<T> Remove(Id id) {
        if (Find(id) == nullptr) return nullptr;
        Slot& slot = _slots[id.index];
        ++slot.generation;
        if (slot.generation == 0) slot.generation = 1;
        _free.push_back(id.index);
        --_size;
        return std::move(slot.value);
    }

    std::size_t Size() const { return _size; }

    // Visits the live objects in slot order; `visit` must not insert or remove.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (std::uint32_t i = 0; i < _slots.size(); ++i) {
            if (_slots[i].value) visit(Id{i, _slots[i].generation}, *_slots[i].value);
        }
    }

private:
    struct Slot {
        std::unique_ptr<T> value;
        std::uint32_t generation = 1;
    };

    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
    std::size_t _size = 0;
};

}  // namespace engine
