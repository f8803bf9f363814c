#pragma once

#include "engine/core/Handle.h"

namespace engine {

// Names one agent of a NavCrowd. A handle outlives its agent safely: once the agent is removed the
// crowd sees the handle as gone, also after the agent's slot has been reused. A default handle
// names nothing.
using NavAgentHandle = Handle<struct NavAgentTag>;

}  // namespace engine
