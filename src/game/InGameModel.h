#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/rx/ObservableValue.h"
#include "engine/rx/ReadOnlyObservableValue.h"
#include "engine/rx/SubscriptionBag.h"
#include "game/PurchaseKind.h"

// The economy: money, a level per upgrade kind and the price that follows each level. Created and
// owned by the game controller; prices are 32-bit and rise linearly with their level, as the upgrade
// table says.
class InGameModel {
public:
    InGameModel();
    InGameModel(const InGameModel&) = delete;
    InGameModel& operator=(const InGameModel&) = delete;

    engine::ObservableValue<int64_t>& Money() { return _money; }
    const engine::ObservableValue<int64_t>& Money() const { return _money; }
    // The number of purchases of the kind made.
    engine::ObservableValue<int>& Level(PurchaseKind kind) { return _levels[Index(kind)]; }
    const engine::ObservableValue<int>& Level(PurchaseKind kind) const { return _levels[Index(kind)]; }
    // The price of the kind's next purchase: that of its current level.
    const engine::ReadOnlyObservableValue<int>& RequiredMoney(PurchaseKind kind) const {
        return _requiredMoney[Index(kind)];
    }

    engine::ObservableValue<int>& AddLevel() { return Level(PurchaseKind::Add); }
    engine::ObservableValue<int>& MergeLevel() { return Level(PurchaseKind::Merge); }
    engine::ObservableValue<int>& ExpandLevel() { return Level(PurchaseKind::Expand); }
    const engine::ObservableValue<int>& AddLevel() const { return Level(PurchaseKind::Add); }
    const engine::ObservableValue<int>& MergeLevel() const { return Level(PurchaseKind::Merge); }
    const engine::ObservableValue<int>& ExpandLevel() const { return Level(PurchaseKind::Expand); }
    const engine::ReadOnlyObservableValue<int>& RequiredMoneyToAdd() const {
        return RequiredMoney(PurchaseKind::Add);
    }
    const engine::ReadOnlyObservableValue<int>& RequiredMoneyToMerge() const {
        return RequiredMoney(PurchaseKind::Merge);
    }
    const engine::ReadOnlyObservableValue<int>& RequiredMoneyToExpand() const {
        return RequiredMoney(PurchaseKind::Expand);
    }

    // The kind's price at `level`, held at the top of int, which merges alone could reach in a
    // session long enough.
    static int Price(PurchaseKind kind, int level);

    // After this the prices keep their last values and no longer follow the levels.
    void Dispose() { _disposable.Dispose(); }
    size_t SubscriptionCount() const { return _disposable.Count(); }

private:
    static size_t Index(PurchaseKind kind) { return static_cast<size_t>(kind); }

    engine::SubscriptionBag _disposable;
    engine::ObservableValue<int64_t> _money{0};
    std::array<engine::ObservableValue<int>, PurchaseKindCount> _levels;  // all 0 at first
    std::vector<engine::ReadOnlyObservableValue<int>> _requiredMoney;  // by kind, each following its level
};
