#pragma once

#include <span>
#include <vector>

#include "game/Upgrade.h"

// Every kind of upgrade, one row each, in PurchaseKind's order: the one place that says what the
// upgrades are. The controller, the views, the sounds and the tools loop over it.
class UpgradeTable {
public:
    static std::span<const Upgrade> Kinds();
    static const Upgrade& Of(PurchaseKind kind);
    // The kinds in the order the greedy bot tries them.
    static const std::vector<PurchaseKind>& GreedyOrder();
};
