#pragma once

#include <cstdint>

namespace engine {

// A checked handle to a mesh in a MeshCache. It names its cache, so a handle kept past the cache
// that issued it (a new render device after a context loss) is recognised as unknown, not misread.
struct MeshId {
    std::uint32_t cache = 0;  // 0 for "no mesh"; caches number themselves from 1
    std::uint32_t index = 0;
    bool IsValid() const { return cache != 0; }
    bool operator==(const MeshId&) const = default;
};

}  // namespace engine
