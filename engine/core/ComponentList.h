#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/Assert.h"

namespace engine {

// Components of one kind that an engine part keeps track of while they take part (the visible
// renderers, the enabled animators ...), in the order they were added. A world keeps one list per
// kind (World::Registry<ComponentList<T>>()). Each component holds its Place, which the list keeps
// up to date, so removing costs no search: it leaves a hole, and holes are closed, keeping the
// order, when the list is next read or once they are half of it as a component is added.
//
// Items() is what the list holds at that moment. A component removed while those are being walked
// leaves a null in its place until the next Items(); one added meanwhile may move the whole list,
// so a walk that can add copies the list first.
template <class T>
class ComponentList {
public:
    // Where a component stands in its list. A component that goes while listed leaves the list.
    class Place {
    public:
        Place() = default;
        Place(const Place&) = delete;
        Place& operator=(const Place&) = delete;
        ~Place() {
            if (_list) _list->Remove(*this);
        }
        bool Listed() const { return _list != nullptr; }

    private:
        friend class ComponentList;
        ComponentList* _list = nullptr;
        std::size_t _index = 0;
    };

    ComponentList() = default;
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;
    ~ComponentList() {
        for (Place* place : _places)
            if (place) place->_list = nullptr;
    }

    void Add(T& component, Place& place) {
        FERRIS_ASSERT(!place.Listed(), "a component is listed once");
        if (_holes > _items.size() / 2) CloseHoles();
        place._list = this;
        place._index = _items.size();
        _items.push_back(&component);
        _places.push_back(&place);
    }

    // Nothing happens for a place that is not in this list.
    void Remove(Place& place) {
        if (place._list != this) return;
        _items[place._index] = nullptr;
        _places[place._index] = nullptr;
        place._list = nullptr;
        ++_holes;
    }

    const std::vector<T*>& Items() {
        CloseHoles();
        return _items;
    }
    std::size_t Size() const { return _items.size() - _holes; }

private:
    void CloseHoles() {
        if (_holes == 0) return;
        std::erase(_items, nullptr);
        std::erase(_places, nullptr);
        for (std::size_t i = 0; i < _places.size(); ++i) _places[i]->_index = i;
        _holes = 0;
    }

    std::vector<T*> _items;  // null where a component was removed
    std::vector<Place*> _places;  // of each item
    std::size_t _holes = 0;
};

}  // namespace engine
