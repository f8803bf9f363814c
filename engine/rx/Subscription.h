#pragma once

#include <functional>

namespace engine {

// Ends one subscription when disposed or destroyed. Disposing again, or disposing after the stream
// is gone, does nothing. Move-only: the handle that holds the subscription decides when it ends.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> dispose) : _dispose(std::move(dispose)) {}
    Subscription(Subscription&& other) noexcept;
    // Disposes what this handle held before taking over the other one.
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Dispose(); }

    void Dispose();
    bool IsDisposed() const { return !_dispose; }

private:
    std::function<void()> _dispose;
};

}  // namespace engine
