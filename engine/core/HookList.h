#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// The components that a per-frame hook (Update or FixedUpdate) is delivered to, in the order they
// were registered with the scene. The scene drops a component whose hook turned out to be the base
// class's empty one and puts it back, in its place, once its hook stream is asked for. Listing and
// dropping are safe while a run is under way: a component put back before the one being called
// does not shift the run, one put back after it is called in this run, and one added during the
// run waits for the next.
class HookList {
public:
    // A component registered after every one listed.
    void Append(Component& component, std::uint64_t order);
    // A component back in its place among the listed ones.
    void Insert(Component& component, std::uint64_t order);
    // Components about to be deleted, those `gone` says so of; they are not called again, also in a
    // run under way. Dropped entries are not asked: their components may be deleted already.
    template <class Gone>
    void Remove(Gone gone) {
        for (Entry& entry : _entries)
            if (!entry.dropped && gone(*entry.component)) entry.dropped = _hasDropped = true;
        if (_end == 0) EraseDropped();
    }
    std::size_t Size() const { return _entries.size(); }

    // Calls `deliver` for each component listed when the run begins, then drops those for which
    // `stillWanted` says false.
    template <class Deliver, class StillWanted>
    void Run(Deliver deliver, StillWanted stillWanted) {
        _end = _entries.size();
        for (_cursor = 0; _cursor < _end; ++_cursor) {
            if (_entries[_cursor].dropped) continue;
            Component& component = *_entries[_cursor].component;
            deliver(component);
            // The entry may have moved: delivering can put other components back.
            if (!_entries[_cursor].dropped && !stillWanted(component))
                _entries[_cursor].dropped = _hasDropped = true;
        }
        _end = 0;
        EraseDropped();
    }

private:
    void EraseDropped();

    struct Entry {
        Component* component;
        std::uint64_t order;
        bool dropped;
    };

    std::vector<Entry> _entries;  // by order; no two for one component
    std::size_t _cursor = 0;  // the entry being delivered to while a run is under way
    std::size_t _end = 0;  // one past the last entry of the run under way; 0 between runs
    bool _hasDropped = false;
};

}  // namespace engine
