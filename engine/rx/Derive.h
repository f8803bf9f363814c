#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "engine/rx/ReadOnlyObservableValue.h"
#include "engine/rx/SubscriptionBag.h"
#include "engine/rx/ValueCore.h"

namespace engine {

// A read-only value that follows `source` through `selector` (a price that follows its level). It
// notifies when the selected value changes. Its subscription to the source goes into `bag`; once the
// bag is disposed the derived value keeps its last value and stops following.
template <typename Source, typename Selector>
auto Derive(const Source& source, Selector selector, SubscriptionBag& bag) -> ReadOnlyObservableValue<
    std::decay_t<std::invoke_result_t<Selector&, const typename Source::ValueType&>>> {
    using In = typename Source::ValueType;
    using Out = std::decay_t<std::invoke_result_t<Selector&, const In&>>;
    auto core = std::make_shared<detail::ValueCore<Out>>(selector(source.Value()));
    // Weak: the source must not keep a derived value alive that nobody reads any more.
    std::weak_ptr<detail::ValueCore<Out>> weak = core;
    bag.Add(source.Subscribe([weak, selector = std::move(selector)](const In& value) mutable {
        if (std::shared_ptr<detail::ValueCore<Out>> derived = weak.lock()) derived->Set(selector(value));
    }));
    return ReadOnlyObservableValue<Out>(std::move(core));
}

}  // namespace engine
