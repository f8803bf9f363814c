/*
 * Derives prices from purchase levels, so raising a level is enough to move its price.
 */
#include "game/InGameModel.h"

#include "engine/rx/Derive.h"
#include "game/UpgradeTable.h"
#include "util/SaturatingMath.h"

InGameModel::InGameModel() {
    _requiredMoney.reserve(PurchaseKindCount);
    // Kinds() must run in the order of the enum's values, because RequiredMoney indexes this list
    // by kind.
    for (const Upgrade& upgrade : UpgradeTable::Kinds()) {
        const PurchaseKind kind = upgrade.kind;
        _requiredMoney.push_back(engine::Derive(
            Level(kind), [kind](int level) { return Price(kind, level); }, _disposable));
    }
}

int InGameModel::Price(PurchaseKind kind, int level) {
    const Upgrade& upgrade = UpgradeTable::Of(kind);
    return SaturatingMath::Price(upgrade.basePrice, upgrade.pricePerLevel, level);
}
