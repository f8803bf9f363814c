#pragma once

#include <cstddef>
#include <vector>

#include "engine/rx/Subscription.h"

namespace engine {

// Subscriptions that end together, typically a component's subscriptions to other objects' streams,
// disposed when the component is destroyed. Once disposed, the bag disposes anything added later at
// once, so a late subscription cannot outlive its owner.
class SubscriptionBag {
public:
    SubscriptionBag() = default;
    SubscriptionBag(SubscriptionBag&&) = default;
    SubscriptionBag& operator=(SubscriptionBag&&) = delete;
    SubscriptionBag(const SubscriptionBag&) = delete;
    SubscriptionBag& operator=(const SubscriptionBag&) = delete;
    ~SubscriptionBag() { Dispose(); }

    void Add(Subscription subscription);
    // Disposes everything held, in the order it was added, and closes the bag.
    void Dispose();
    // Disposes everything held, like Dispose, but keeps the bag open for new subscriptions.
    void Clear();

    std::size_t Count() const { return _subscriptions.size(); }
    bool IsDisposed() const { return _disposed; }

private:
    std::vector<Subscription> _subscriptions;
    bool _disposed = false;
};

}  // namespace engine
