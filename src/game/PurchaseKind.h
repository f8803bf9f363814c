#pragma once

#include <string_view>

// The upgrades the player buys, in the order of the upgrade table (UpgradeTable), which says what
// each one costs, does and looks like.
enum class PurchaseKind { Add, Merge, Expand };
inline constexpr int PurchaseKindCount = 3;

// The kind's stable lower-case name, as traces, reports and saves write it: "add", "merge", "expand".
std::string_view PurchaseKindName(PurchaseKind kind);
