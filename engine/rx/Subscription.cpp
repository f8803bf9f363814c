#include "engine/rx/Subscription.h"

#include <utility>

namespace engine {

Subscription::Subscription(Subscription&& other) noexcept
    : _dispose(std::exchange(other._dispose, nullptr)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        Dispose();
        _dispose = std::exchange(other._dispose, nullptr);
    }
    return *this;
}

void Subscription::Dispose() {
    // Cleared before the call so that a dispose action reaching back to this handle finds it done.
    std::function<void()> dispose = std::exchange(_dispose, nullptr);
    if (dispose) dispose();
}

}  // namespace engine
