#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/rx/Subscription.h"

namespace engine::detail {

// The subscribers of one stream or value, shared between the publisher and the subscriptions. The
// publisher owns it; subscriptions hold it weakly, so they turn into no-ops once it is gone. The
// delivery rules are those written in EventStream.h.
template <typename T>
class SubscriberList {
public:
    using Handler = std::function<void(const T&)>;

    // Subscribes `handler`; when `initial` is given, the new subscriber alone receives it at once.
    static Subscription Add(const std::shared_ptr<SubscriberList>& self, Handler handler,
                            const T* initial = nullptr);

    void Publish(const T& item);
    // The publisher is gone: a delivery in progress stops and every handler is released.
    void Close();
    std::size_t Count() const;

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
        bool active = true;
    };

    // Marks a delivery in progress; the outermost one compacts when it ends.
    class DeliveryScope {
    public:
        explicit DeliveryScope(SubscriberList& list) : _list(list), _outermost(!list._delivering) {
            _list._delivering = true;
        }
        ~DeliveryScope() {
            if (_outermost) _list.FinishDelivery();
        }
        DeliveryScope(const DeliveryScope&) = delete;
        DeliveryScope& operator=(const DeliveryScope&) = delete;
        bool Outermost() const { return _outermost; }

    private:
        SubscriberList& _list;
        bool _outermost;
    };

    using EntryIterator = typename std::vector<std::unique_ptr<Entry>>::iterator;

    void Remove(std::uint64_t id);
    void Deliver(const T& item, std::uint64_t endId);
    void DeliverQueued();
    void FinishDelivery();
    EntryIterator LowerBound(std::uint64_t id);

    // Entries are boxed so that a handler stays in place while a subscription made inside it grows
    // the vector. Ids rise in subscription order, so the vector stays sorted by id.
    std::vector<std::unique_ptr<Entry>> _entries;
    // Items published during a delivery, each with the first id that it must not reach.
    std::deque<std::pair<T, std::uint64_t>> _queued;
    std::uint64_t _nextId = 0;
    bool _delivering = false;
    bool _hasInactive = false;
    bool _closed = false;
};

template <typename T>
Subscription SubscriberList<T>::Add(const std::shared_ptr<SubscriberList>& self, Handler handler,
                                    const T* initial) {
    if (!handler || self->_closed) return {};
    const std::uint64_t id = self->_nextId++;
    self->_entries.push_back(std::make_unique<Entry>(Entry{id, std::move(handler)}));
    std::weak_ptr<SubscriberList> weak = self;
    Subscription subscription([weak, id] {
        if (std::shared_ptr<SubscriberList> list = weak.lock()) list->Remove(id);
    });
    if (initial != nullptr) {
        // Held so that a handler which destroys the publisher does not free the list under us.
        std::shared_ptr<SubscriberList> keep = self;
        DeliveryScope scope(*keep);
        keep->_entries.back()->handler(*initial);
        if (scope.Outermost()) keep->DeliverQueued();
    }
    return subscription;
}

template <typename T>
void SubscriberList<T>::Publish(const T& item) {
    if (_closed) return;
    const std::uint64_t endId = _nextId;
    if (_delivering) {
        _queued.emplace_back(item, endId);
        return;
    }
    DeliveryScope scope(*this);
    Deliver(item, endId);
    DeliverQueued();
}

template <typename T>
void SubscriberList<T>::DeliverQueued() {
    while (!_queued.empty() && !_closed) {
        std::pair<T, std::uint64_t> next = std::move(_queued.front());
        _queued.pop_front();
        Deliver(next.first, next.second);
    }
}

template <typename T>
void SubscriberList<T>::Deliver(const T& item, std::uint64_t endId) {
    // Indexed, not iterated: handlers may append entries, which reallocates the vector.
    for (std::size_t i = 0; i < _entries.size() && !_closed; ++i) {
        Entry& entry = *_entries[i];
        if (entry.id >= endId) break;
        if (entry.active) entry.handler(item);
    }
}

template <typename T>
void SubscriberList<T>::FinishDelivery() {
    _delivering = false;
    _queued.clear();
    if (_closed) {
        // Handlers are destroyed after the vector is emptied: their captures may dispose more.
        std::vector<std::unique_ptr<Entry>> released = std::exchange(_entries, {});
        return;
    }
    if (!_hasInactive) return;
    _hasInactive = false;
    std::vector<std::unique_ptr<Entry>> released;
    std::vector<std::unique_ptr<Entry>> kept;
    kept.reserve(_entries.size());
    for (std::unique_ptr<Entry>& entry : _entries) {
        (entry->active ? kept : released).push_back(std::move(entry));
    }
    _entries = std::move(kept);
}

template <typename T>
void SubscriberList<T>::Close() {
    _closed = true;
    if (_delivering) return;
    _queued.clear();
    std::vector<std::unique_ptr<Entry>> released = std::exchange(_entries, {});
}

template <typename T>
void SubscriberList<T>::Remove(std::uint64_t id) {
    const EntryIterator it = LowerBound(id);
    if (it == _entries.end() || (*it)->id != id) return;
    if (_delivering) {
        // The handler may be the one running now; it is released when the delivery ends.
        (*it)->active = false;
        _hasInactive = true;
        return;
    }
    // Destroyed after the erase: the handler's captures may dispose other entries of this list.
    std::unique_ptr<Entry> released = std::move(*it);
    _entries.erase(it);
}

template <typename T>
typename SubscriberList<T>::EntryIterator SubscriberList<T>::LowerBound(std::uint64_t id) {
    return std::lower_bound(
        _entries.begin(), _entries.end(), id,
        [](const std::unique_ptr<Entry>& entry, std::uint64_t key) { return entry->id < key; });
}

template <typename T>
std::size_t SubscriberList<T>::Count() const {
    return static_cast<std::size_t>(std::count_if(
        _entries.begin(), _entries.end(), [](const std::unique_ptr<Entry>& entry) { return entry->active; }));
}

}  // namespace engine::detail
