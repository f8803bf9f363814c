#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// A name's 32-bit FNV-1a hash: the same in every run, world and build, so a name can be looked up
// by a number without a table that someone has to fill (animator parameters, material colours).
constexpr std::uint32_t NameHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace engine
