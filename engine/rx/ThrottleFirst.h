#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "engine/rx/Observable.h"
#include "engine/rx/ObservableSource.h"

namespace engine {

// At most one item per `interval` seconds: the first item passes, and items less than `interval`
// seconds after the last passed item are dropped, not postponed. `clock` gives the game time in
// seconds and is read once per item.
template <ObservableSource Source>
Observable<typename Source::ValueType> ThrottleFirst(const Source& source, float interval,
                                                     std::function<double()> clock) {
    using T = typename Source::ValueType;
    Observable<T> upstream = source.AsObservable();
    return Observable<T>(
        [upstream, interval, clock = std::move(clock)](typename Observable<T>::Handler handler) {
            return upstream.Subscribe([handler = std::move(handler), interval, clock,
                                       lastPass = std::optional<double>()](const T& item) mutable {
                const double now = clock();
                if (lastPass && now - *lastPass < interval) return;
                lastPass = now;
                handler(item);
            });
        });
}

}  // namespace engine
