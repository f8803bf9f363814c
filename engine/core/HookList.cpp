#include "engine/core/HookList.h"

#include <algorithm>

namespace engine {

void HookList::Append(Component& component, std::uint64_t order) {
    _entries.push_back({&component, order, false});
}

void HookList::Insert(Component& component, std::uint64_t order) {
    auto place = std::lower_bound(_entries.begin(), _entries.end(), order,
                                  [](const Entry& entry, std::uint64_t o) { return entry.order < o; });
    if (place != _entries.end() && place->order == order) {
        // Dropped in the run under way and wanted again before the run ends.
        place->dropped = false;
        return;
    }
    const auto index = static_cast<std::size_t>(place - _entries.begin());
    _entries.insert(place, {&component, order, false});
    if (_end == 0) return;
    // Keep the run under way on the entries it was going to reach.
    if (index <= _cursor) ++_cursor;
    if (index < _end) ++_end;
}

void HookList::EraseDropped() {
    if (!_hasDropped) return;
    std::erase_if(_entries, [](const Entry& entry) { return entry.dropped; });
    _hasDropped = false;
}

}  // namespace engine
