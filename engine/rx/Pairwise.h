#pragma once

#include <optional>
#include <utility>

#include "engine/rx/Observable.h"
#include "engine/rx/ObservableSource.h"

namespace engine {

// Each item of `source` paired with the one before it, as (previous, current). The first item only
// opens the first pair. Every subscription keeps its own previous item.
template <ObservableSource Source>
Observable<std::pair<typename Source::ValueType, typename Source::ValueType>> Pairwise(const Source& source) {
    using T = typename Source::ValueType;
    using Pair = std::pair<T, T>;
    Observable<T> upstream = source.AsObservable();
    return Observable<Pair>([upstream](typename Observable<Pair>::Handler handler) {
        return upstream.Subscribe(
            [handler = std::move(handler), previous = std::optional<T>()](const T& item) mutable {
                std::optional<T> before = std::exchange(previous, item);
                if (before) handler(Pair(std::move(*before), item));
            });
    });
}

}  // namespace engine
