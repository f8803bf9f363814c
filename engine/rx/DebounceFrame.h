#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <utility>

#include "engine/rx/Observable.h"
#include "engine/rx/ObservableSource.h"
#include "engine/rx/SubscriptionBag.h"
#include "engine/rx/Unit.h"

namespace engine {

// The latest item of `source`, one frame after the last change. `frameTicks` publishes once per
// frame: every item restarts the wait, and the first tick that comes after an item with no further
// item in between delivers it. Several items within one frame thus collapse into the last one.
template <ObservableSource Source, ObservableSource Ticks>
requires std::same_as<typename Ticks::ValueType, Unit> Observable<typename Source::ValueType> DebounceFrame(
    const Source& source, const Ticks& frameTicks) {
    using T = typename Source::ValueType;
    Observable<T> upstream = source.AsObservable();
    Observable<Unit> ticks = frameTicks.AsObservable();
    return Observable<T>([upstream, ticks](typename Observable<T>::Handler handler) {
        auto pending = std::make_shared<std::optional<T>>();
        auto subscriptions = std::make_shared<SubscriptionBag>();
        subscriptions->Add(ticks.Subscribe([pending, handler = std::move(handler)](const Unit&) {
            if (!*pending) return;
            // Taken before the call: an item published by the handler waits for the next tick.
            T item = std::move(**pending);
            pending->reset();
            handler(item);
        }));
        subscriptions->Add(upstream.Subscribe([pending](const T& item) { *pending = item; }));
        return Subscription([subscriptions] { subscriptions->Dispose(); });
    });
}

}  // namespace engine
