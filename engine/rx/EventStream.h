#pragma once

#include <cstddef>
#include <memory>

#include "engine/rx/Observable.h"
#include "engine/rx/SubscriberList.h"

namespace engine {

// A publish/subscribe stream. The owner publishes; others subscribe through AsObservable().
// Main thread only.
//
// Delivery rules, shared by ObservableValue:
// - Publish delivers synchronously, before it returns, to the subscribers that were subscribed when
//   it was called, in subscription order. A subscriber added during a delivery does not receive the
//   item being delivered.
// - A subscriber disposed during a delivery receives nothing more, not even the item being delivered
//   if it has not been reached yet. Its handler is released when the delivery ends.
// - Publishing from inside a delivery of the same stream queues the item: it is delivered once the
//   current item has reached everyone, still inside the outer Publish. Every subscriber therefore
//   sees the items in the order they were published.
// - Destroying the stream ends a delivery in progress and releases every handler; subscriptions and
//   observables that outlive it do nothing.
template <typename T>
class EventStream {
public:
    using ValueType = T;

    EventStream() : _subscribers(std::make_shared<detail::SubscriberList<T>>()) {}
    EventStream(const EventStream&) = delete;
    EventStream& operator=(const EventStream&) = delete;
    ~EventStream() { _subscribers->Close(); }

    void Publish(const T& item) {
        // A handler may destroy this stream; the list lives until the delivery has unwound.
        std::shared_ptr<detail::SubscriberList<T>> subscribers = _subscribers;
        subscribers->Publish(item);
    }

    Observable<T> AsObservable() const {
        std::weak_ptr<detail::SubscriberList<T>> weak = _subscribers;
        return Observable<T>([weak](typename Observable<T>::Handler handler) {
            std::shared_ptr<detail::SubscriberList<T>> subscribers = weak.lock();
            return subscribers ? detail::SubscriberList<T>::Add(subscribers, std::move(handler))
                               : Subscription{};
        });
    }

    std::size_t SubscriberCount() const { return _subscribers->Count(); }

private:
    std::shared_ptr<detail::SubscriberList<T>> _subscribers;
};

}  // namespace engine
