#pragma once

#include "engine/render/BlendMode.h"

namespace engine {

// GL blend and depth-write state for each blend mode. Destination alpha is kept at 1 in every mode so
// screenshots of the frame come out opaque.
class BlendState {
public:
    static void Apply(BlendMode mode);
};

}  // namespace engine
