#pragma once

#include <concepts>

#include "engine/rx/Observable.h"

namespace engine {

// Anything the operators accept: Observable, EventStream, ObservableValue, ReadOnlyObservableValue.
template <typename S>
concept ObservableSource = requires(const S& source) {
    typename S::ValueType;
    { source.AsObservable() } -> std::convertible_to<Observable<typename S::ValueType>>;
};

}  // namespace engine
