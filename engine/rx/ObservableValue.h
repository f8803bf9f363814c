#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "engine/rx/Observable.h"
#include "engine/rx/ReadOnlyObservableValue.h"
#include "engine/rx/ValueCore.h"

namespace engine {

// A value holder that notifies its subscribers when it changes. Setting the value it already holds
// notifies nobody. A new subscriber receives the current value at once, inside Subscribe, and then
// every change. Deliveries follow the rules in EventStream.h; in particular a value set by a handler
// during a delivery is held at once and delivered after the current one. Main thread only.
template <typename T>
class ObservableValue {
public:
    using ValueType = T;
    using Handler = std::function<void(const T&)>;

    explicit ObservableValue(T initial = T{})
        : _core(std::make_shared<detail::ValueCore<T>>(std::move(initial))) {}
    ObservableValue(const ObservableValue&) = delete;
    ObservableValue& operator=(const ObservableValue&) = delete;
    // Views keep reading the last value; their subscriptions end.
    ~ObservableValue() { _core->Close(); }

    const T& Value() const { return _core->Value(); }

    void SetValue(const T& value) {
        // A handler may destroy this holder; the core lives until the delivery has unwound.
        std::shared_ptr<detail::ValueCore<T>> core = _core;
        core->Set(value);
    }

    [[nodiscard]] Subscription Subscribe(Handler handler) const {
        return _core->Subscribe(std::move(handler));
    }

    Observable<T> AsObservable() const { return AsReadOnly().AsObservable(); }
    ReadOnlyObservableValue<T> AsReadOnly() const { return ReadOnlyObservableValue<T>(_core); }

    std::size_t SubscriberCount() const { return _core->SubscriberCount(); }

private:
    std::shared_ptr<detail::ValueCore<T>> _core;
};

}  // namespace engine
