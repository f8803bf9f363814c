#pragma once

#include <functional>
#include <utility>

#include "engine/rx/Subscription.h"

namespace engine {

// The subscribe-only side of a stream, handed out to others; the publishing side stays with its
// owner. Copyable. An observable outliving its publisher hands out subscriptions that never
// deliver. A default-constructed one never delivers either.
template <typename T>
class Observable {
public:
    using ValueType = T;
    using Handler = std::function<void(const T&)>;
    using SubscribeFunction = std::function<Subscription(Handler)>;

    Observable() = default;
    explicit Observable(SubscribeFunction subscribe) : _subscribe(std::move(subscribe)) {}

    // The handler runs on every item until the returned subscription is disposed or destroyed.
    [[nodiscard]] Subscription Subscribe(Handler handler) const {
        return _subscribe ? _subscribe(std::move(handler)) : Subscription{};
    }

    const Observable& AsObservable() const { return *this; }

private:
    SubscribeFunction _subscribe;
};

}  // namespace engine
