#pragma once

#include <cstdint>

#include "engine/rx/ObservableValue.h"
#include "engine/rx/ReadOnlyObservableValue.h"
#include "engine/rx/SubscriptionBag.h"
#include "util/SaturatingMath.h"

// The economy: money, the three upgrade levels and the prices that follow them. Created and owned
// by the game controller; prices are 32-bit and rise linearly with their level.
class InGameModel {
public:
    InGameModel();
    InGameModel(const InGameModel&) = delete;
    InGameModel& operator=(const InGameModel&) = delete;

    engine::ObservableValue<int64_t>& Money() { return _money; }
    engine::ObservableValue<int>& AddLevel() { return _addLevel; }
    engine::ObservableValue<int>& MergeLevel() { return _mergeLevel; }
    engine::ObservableValue<int>& ExpandLevel() { return _expandLevel; }
    const engine::ObservableValue<int64_t>& Money() const { return _money; }
    const engine::ObservableValue<int>& AddLevel() const { return _addLevel; }
    const engine::ObservableValue<int>& MergeLevel() const { return _mergeLevel; }
    const engine::ObservableValue<int>& ExpandLevel() const { return _expandLevel; }

    const engine::ReadOnlyObservableValue<int>& RequiredMoneyToAdd() const { return _requiredMoneyToAdd; }
    const engine::ReadOnlyObservableValue<int>& RequiredMoneyToMerge() const { return _requiredMoneyToMerge; }
    const engine::ReadOnlyObservableValue<int>& RequiredMoneyToExpand() const {
        return _requiredMoneyToExpand;
    }

    // Held at the top of int, which merges alone could reach in a session long enough.
    static int PriceToAdd(int level) { return SaturatingMath::Price(250, 20, level); }
    static int PriceToMerge(int level) { return SaturatingMath::Price(650, 150, level); }
    static int PriceToExpand(int level) { return SaturatingMath::Price(1500, 10000, level); }

    // After this the prices keep their last values and no longer follow the levels.
    void Dispose() { _disposable.Dispose(); }
    size_t SubscriptionCount() const { return _disposable.Count(); }

private:
    engine::SubscriptionBag _disposable;
    engine::ObservableValue<int64_t> _money{0};
    engine::ObservableValue<int> _addLevel{0};
    engine::ObservableValue<int> _mergeLevel{0};
    engine::ObservableValue<int> _expandLevel{0};
    engine::ReadOnlyObservableValue<int> _requiredMoneyToAdd;
    engine::ReadOnlyObservableValue<int> _requiredMoneyToMerge;
    engine::ReadOnlyObservableValue<int> _requiredMoneyToExpand;
};
