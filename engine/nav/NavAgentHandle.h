#pragma once

#include <cstdint>

namespace engine {

// Names one agent of a NavCrowd. A handle outlives its agent safely: once the agent is removed the
// crowd sees the handle as gone, also after the agent's slot has been reused. A default handle
// names nothing.
struct NavAgentHandle {
    std::uint32_t index = 0;
    // Never 0 for a live agent.
    std::uint32_t generation = 0;

    friend bool operator==(NavAgentHandle, NavAgentHandle) = default;
};

}  // namespace engine
