/*
 * Lists the kinds of purchase and gives each a lowercase word, also at compile time.
 */
#pragma once

#include <string_view>

enum class PurchaseKind { Add, Merge, Expand };

constexpr std::string_view PurchaseKindName(PurchaseKind kind) {
    switch (kind) {
        case PurchaseKind::Add:
            return "add";
        case PurchaseKind::Merge:
            return "merge";
        case PurchaseKind::Expand:
            return "expand";
    }
    /* Reached only by a value outside the enumerators. */
    return "?";
}
