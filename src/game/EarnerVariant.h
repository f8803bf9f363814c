#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Which human figure the profit points show. Stored as a 32-bit integer.
enum class EarnerVariant : int32_t { Blue = 0, Red = 1, Stickman = 2 };

inline constexpr std::array<std::string_view, 3> EarnerVariantNames = {"Blue", "Red", "Stickman"};
