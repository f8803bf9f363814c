#pragma once

#include <memory>
#include <utility>

#include "engine/rx/SubscriberList.h"
#include "engine/rx/Subscription.h"

namespace engine::detail {

// The value and its subscribers, shared by an ObservableValue and its read-only views so that a
// view never points at a destroyed value.
template <typename T>
class ValueCore {
public:
    explicit ValueCore(T value)
        : _value(std::move(value)), _subscribers(std::make_shared<SubscriberList<T>>()) {}

    const T& Value() const { return _value; }

    // Notifies only when the value differs from the one held.
    void Set(const T& value) {
        if (value == _value) return;
        _value = value;
        // A copy: a handler may set the value again while this one is still being delivered.
        const T item = _value;
        std::shared_ptr<SubscriberList<T>> subscribers = _subscribers;
        subscribers->Publish(item);
    }

    Subscription Subscribe(typename SubscriberList<T>::Handler handler) {
        const T current = _value;
        return SubscriberList<T>::Add(_subscribers, std::move(handler), &current);
    }

    void Close() { _subscribers->Close(); }
    std::size_t SubscriberCount() const { return _subscribers->Count(); }

private:
    T _value;
    std::shared_ptr<SubscriberList<T>> _subscribers;
};

}  // namespace engine::detail
