#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/ObservableSource.h"
#include "engine/rx/SubscriptionBag.h"

namespace engine {
namespace detail {

template <typename... Ts>
struct CombineLatestState {
    std::function<void(const std::tuple<Ts...>&)> handler;
    std::tuple<std::optional<Ts>...> latest;

    template <std::size_t I, typename T>
    void Set(const T& item) {
        std::get<I>(latest) = item;
        const bool complete =
            std::apply([](const auto&... values) { return (values.has_value() && ...); }, latest);
        if (!complete) return;
        handler(std::apply([](const auto&... values) { return std::tuple<Ts...>(*values...); }, latest));
    }
};

template <typename... Ts, std::size_t... Is>
Subscription SubscribeAll(const std::tuple<Observable<Ts>...>& sources, std::index_sequence<Is...>,
                          std::function<void(const std::tuple<Ts...>&)> handler) {
    auto state = std::make_shared<CombineLatestState<Ts...>>();
    state->handler = std::move(handler);
    auto subscriptions = std::make_shared<SubscriptionBag>();
    (subscriptions->Add(
         std::get<Is>(sources).Subscribe([state](const Ts& item) { state->template Set<Is>(item); })),
     ...);
    return Subscription([subscriptions] { subscriptions->Dispose(); });
}

template <typename T>
struct CombineLatestListState {
    std::function<void(const std::vector<T>&)> handler;
    std::vector<std::optional<T>> latest;

    void Set(std::size_t index, const T& item) {
        latest[index] = item;
        std::vector<T> values;
        values.reserve(latest.size());
        for (const std::optional<T>& value : latest) {
            if (!value) return;
            values.push_back(*value);
        }
        handler(values);
    }
};

}  // namespace detail

// The latest items of all sources, as a tuple in argument order. Nothing is delivered until every
// source has delivered once; from then on every item of any source delivers the combination. With
// observable values as sources that is once at subscription (each hands over its current value) and
// then once per change of any of them.
template <ObservableSource... Sources>
requires(sizeof...(Sources) >=
         2) Observable<std::tuple<typename Sources::ValueType...>> CombineLatest(const Sources&... sources) {
    using Tuple = std::tuple<typename Sources::ValueType...>;
    std::tuple<Observable<typename Sources::ValueType>...> upstreams(sources.AsObservable()...);
    return Observable<Tuple>([upstreams](typename Observable<Tuple>::Handler handler) {
        return detail::SubscribeAll(upstreams, std::index_sequence_for<Sources...>{}, std::move(handler));
    });
}

// The same for a list of sources of one type, known only at run time: the latest items in list order.
// An empty list delivers nothing.
template <typename T>
Observable<std::vector<T>> CombineLatest(std::vector<Observable<T>> sources) {
    return Observable<std::vector<T>>([sources](typename Observable<std::vector<T>>::Handler handler) {
        auto state = std::make_shared<detail::CombineLatestListState<T>>();
        state->handler = std::move(handler);
        state->latest.resize(sources.size());
        auto subscriptions = std::make_shared<SubscriptionBag>();
        for (std::size_t i = 0; i < sources.size(); ++i)
            subscriptions->Add(sources[i].Subscribe([state, i](const T& item) { state->Set(i, item); }));
        return Subscription([subscriptions] { subscriptions->Dispose(); });
    });
}

}  // namespace engine
