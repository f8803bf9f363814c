#pragma once

namespace engine {

// The item of streams that carry no data (frame ticks, button clicks).
struct Unit {
    bool operator==(const Unit&) const = default;
};

}  // namespace engine
