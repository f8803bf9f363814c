#pragma once

#include <utility>

#include "engine/rx/Observable.h"
#include "engine/rx/ObservableSource.h"

namespace engine {

// The items of `source` for which `predicate` holds; the predicate is asked once per item, at the
// moment the item comes.
template <ObservableSource Source, typename Predicate>
Observable<typename Source::ValueType> Where(const Source& source, Predicate predicate) {
    using T = typename Source::ValueType;
    Observable<T> upstream = source.AsObservable();
    return Observable<T>([upstream, predicate](typename Observable<T>::Handler handler) {
        return upstream.Subscribe([handler = std::move(handler), predicate](const T& item) mutable {
            if (predicate(item)) handler(item);
        });
    });
}

}  // namespace engine
