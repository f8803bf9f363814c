#pragma once

#include <cstdint>

namespace engine {

struct FrameStats {
    int drawCalls = 0;
    std::int64_t triangles = 0;
    int instances = 0;  // mesh instances and particles
};

}  // namespace engine
