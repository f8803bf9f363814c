#pragma once

#include <span>
#include <string>
#include <vector>

#include "game/Upgrade.h"

// Every kind of upgrade, one row each, in PurchaseKind's order: the one place that says what the
// upgrades are. The controller, the views, the sounds and the tools loop over it.
class UpgradeTable {
public:
    static std::span<const Upgrade> Kinds();
    static const Upgrade& Of(PurchaseKind kind);
    // What the hint by the kind's button says when it refused a press: why the upgrade cannot be
    // done, or the money missing ("Need $120"); empty when nothing stands in the way any more.
    static std::string RefusedHint(const Game& game, PurchaseKind kind);
    // The kinds in the order the buying bots try them.
    static const std::vector<PurchaseKind>& GreedyOrder();
};
