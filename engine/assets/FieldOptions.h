#pragma once

#include <optional>

namespace engine {

// Checks and hints that go with a field: the loader enforces them, the tuning panel shows them.
struct FieldOptions {
    std::optional<double> min;
    std::optional<double> max;
    bool required = false;  // must be present in the file (references the game uses unchecked)
    const char* unit = "";
};

}  // namespace engine
