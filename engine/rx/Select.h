/*
 * Nothing is subscribed until the returned observable is; each subscription to it then opens its
 * own upstream subscription with its own copy of the selector, so state kept in a selector by
 * value is not shared between subscribers.
 */
#pragma once

#include <type_traits>
#include <utility>

#include "engine/rx/Observable.h"
#include "engine/rx/ObservableSource.h"

namespace engine {

// Every item of `source` mapped through `selector`.
template <ObservableSource Source, typename Selector>
auto Select(const Source& source, Selector selector)
    -> Observable<std::decay_t<std::invoke_result_t<Selector&, const typename Source::ValueType&>>> {
    using In = typename Source::ValueType;
    using Out = std::decay_t<std::invoke_result_t<Selector&, const In&>>;
    Observable<In> upstream = source.AsObservable();
    return Observable<Out>([upstream, selector](typename Observable<Out>::Handler handler) {
        // The upstream subscription is returned as is, so disposing it ends the mapping too.
        return upstream.Subscribe(
            [handler = std::move(handler), selector](const In& item) mutable { handler(selector(item)); });
    });
}

}  // namespace engine
