#pragma once

#include <array>
#include <string_view>

namespace engine {

// The standard easing family. The names are what scene files write.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InBack,
    OutBack,
    InOutBack,
};

inline constexpr std::array<std::string_view, 16> EaseNames = {
    "Linear",   "InQuad",     "OutQuad", "InOutQuad", "InCubic",    "OutCubic", "InOutCubic", "InQuart",
    "OutQuart", "InOutQuart", "InQuint", "OutQuint",  "InOutQuint", "InBack",   "OutBack",    "InOutBack",
};

// Eased progress for linear progress t in [0, 1]; 0 maps to 0 and 1 to 1 for every curve.
float Evaluate(Ease ease, float t);

}  // namespace engine
