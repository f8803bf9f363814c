#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "engine/rx/Observable.h"
#include "engine/rx/ValueCore.h"

namespace engine {

// A read-only view of an observable value: its current value and its changes. Copies view the same
// value. The view keeps the value readable after its owner is gone; it just never changes again.
template <typename T>
class ReadOnlyObservableValue {
public:
    using ValueType = T;
    using Handler = std::function<void(const T&)>;

    explicit ReadOnlyObservableValue(std::shared_ptr<detail::ValueCore<T>> core) : _core(std::move(core)) {}

    const T& Value() const { return _core->Value(); }

    // The handler receives the current value at once, then every change.
    [[nodiscard]] Subscription Subscribe(Handler handler) const {
        return _core->Subscribe(std::move(handler));
    }

    Observable<T> AsObservable() const {
        std::weak_ptr<detail::ValueCore<T>> weak = _core;
        return Observable<T>([weak](Handler handler) {
            std::shared_ptr<detail::ValueCore<T>> core = weak.lock();
            return core ? core->Subscribe(std::move(handler)) : Subscription{};
        });
    }

    std::size_t SubscriberCount() const { return _core->SubscriberCount(); }

    // True when both view the same value holder.
    bool IsSameHolder(const ReadOnlyObservableValue& other) const { return _core == other._core; }

private:
    std::shared_ptr<detail::ValueCore<T>> _core;
};

}  // namespace engine
