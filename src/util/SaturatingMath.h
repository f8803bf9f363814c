#pragma once

#include <cstdint>
#include <limits>

// Sums of money that stop at the ends of int64_t instead of wrapping: a signed overflow is undefined,
// and a park at the top would otherwise fall into debt on its next fare.
struct SaturatingMath {
    static int64_t Add(int64_t a, int64_t b) {
        int64_t sum;
        if (!__builtin_add_overflow(a, b, &sum)) return sum;
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    static int64_t Subtract(int64_t a, int64_t b) {
        int64_t difference;
        if (!__builtin_sub_overflow(a, b, &difference)) return difference;
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    static int64_t Multiply(int64_t a, int64_t b) {
        int64_t product;
        if (!__builtin_mul_overflow(a, b, &product)) return product;
        return (a < 0) == (b < 0) ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    // A linear price base + step * level, held at the top of int once it passes it.
    static int Price(int base, int step, int level) {
        const int64_t price = static_cast<int64_t>(base) + static_cast<int64_t>(step) * level;
        if (price > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        if (price < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        return static_cast<int>(price);
    }
};
