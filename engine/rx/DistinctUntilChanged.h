#pragma once

#include <optional>
#include <utility>

#include "engine/rx/Observable.h"
#include "engine/rx/ObservableSource.h"

namespace engine {

// The items of `source` that differ from the item passed before them; the first item always passes.
template <ObservableSource Source>
Observable<typename Source::ValueType> DistinctUntilChanged(const Source& source) {
    using T = typename Source::ValueType;
    Observable<T> upstream = source.AsObservable();
    return Observable<T>([upstream](typename Observable<T>::Handler handler) {
        return upstream.Subscribe(
            [handler = std::move(handler), last = std::optional<T>()](const T& item) mutable {
                if (last && *last == item) return;
                last = item;
                handler(item);
            });
    });
}

}  // namespace engine
