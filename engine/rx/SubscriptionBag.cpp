#include "engine/rx/SubscriptionBag.h"

#include <utility>

namespace engine {

void SubscriptionBag::Add(Subscription subscription) {
    if (_disposed) {
        subscription.Dispose();
        return;
    }
    _subscriptions.push_back(std::move(subscription));
}

void SubscriptionBag::Dispose() {
    _disposed = true;
    Clear();
}

void SubscriptionBag::Clear() {
    // Taken out first: a dispose action may add to or clear this bag again.
    std::vector<Subscription> held = std::exchange(_subscriptions, {});
    for (Subscription& subscription : held) subscription.Dispose();
}

}  // namespace engine
