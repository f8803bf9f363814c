/*
 * Times the engine's observable types: publishing an event or setting a value with 1, 10 or 100
 * subscribers, changing one of three combined values, and making and ending a subscription. The
 * subscriptions are held outside the timed loop except in the last case, where they are the thing
 * measured. Callbacks add to a sum that is passed to DoNotOptimize, so their work cannot be
 * optimised away.
 */
#include <benchmark/benchmark.h>

#include <tuple>
#include <vector>

#include "engine/rx/CombineLatest.h"
#include "engine/rx/EventStream.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/Subscription.h"

namespace {

void PublishToSubscribers(benchmark::State& state) {
    engine::EventStream<int> stream;
    std::vector<engine::Subscription> subscriptions;
    long long sum = 0;
    for (int i = 0; i < state.range(0); ++i) {
        subscriptions.push_back(stream.AsObservable().Subscribe([&sum](const int& v) { sum += v; }));
    }
    int item = 0;
    for (auto _ : state) {
        stream.Publish(++item);
        benchmark::DoNotOptimize(sum);
    }
    // Counts deliveries, not publishes: 1000 publishes to 100 subscribers are 100000 items, which
    // makes the rates comparable per callback.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PublishToSubscribers)->Arg(1)->Arg(10)->Arg(100);

void SetValueWithSubscribers(benchmark::State& state) {
    engine::ObservableValue<long> money;
    std::vector<engine::Subscription> subscriptions;
    long long sum = 0;
    for (int i = 0; i < state.range(0); ++i) {
        subscriptions.push_back(money.Subscribe([&sum](const long& v) { sum += v; }));
    }
    long value = 0;
    for (auto _ : state) {
        // Each value differs from the one before, so no call sets a value that is already there.
        money.SetValue(++value);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SetValueWithSubscribers)->Arg(1)->Arg(10)->Arg(100);

void CombineLatestOfThreeLevels(benchmark::State& state) {
    engine::ObservableValue<int> add;
    engine::ObservableValue<int> merge;
    engine::ObservableValue<int> expand;
    long long sum = 0;
    engine::Subscription subscription =
        engine::CombineLatest(add, merge, expand).Subscribe([&sum](const std::tuple<int, int, int>& levels) {
            sum += std::get<0>(levels) + std::get<1>(levels);
        });
    int level = 0;
    for (auto _ : state) {
        add.SetValue(++level);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(CombineLatestOfThreeLevels);

void SubscribeAndDispose(benchmark::State& state) {
    engine::EventStream<int> stream;
    for (auto _ : state) {
        // Goes out of scope at the end of each pass, so its destruction is timed too.
        engine::Subscription subscription = stream.AsObservable().Subscribe([](const int&) {});
        benchmark::DoNotOptimize(subscription);
    }
}
BENCHMARK(SubscribeAndDispose);

}  // namespace

BENCHMARK_MAIN();
