#pragma once

#include "engine/core/Handle.h"

namespace engine {

// Handles of a PhysicsWorld's bodies and hinges.
using BodyId = Handle<struct BodyTag>;
using HingeId = Handle<struct HingeTag>;

}  // namespace engine
