#pragma once

#include <glm/vec3.hpp>
#include <optional>

#include "engine/physics/PhysicsIds.h"

namespace engine {

// Angles in degrees of the body about the hinge axis, relative to where it stood when it was connected.
struct HingeLimits {
    float minDegrees = -45.0f;
    float maxDegrees = 45.0f;
};

struct HingeDesc {
    BodyId body;
    BodyId connectedBody;  // none: the hinge holds nothing until it is connected
    glm::vec3 anchor{0.0f};  // on `body`, in its own frame
    glm::vec3 connectedAnchor{0.0f};  // on `connectedBody`, in its own frame
    glm::vec3 axis{0.0f, 0.0f, 1.0f};  // in the frame of `body`
    std::optional<HingeLimits> limits = std::nullopt;  // none: turns freely
    // Fraction of the body's spin about the axis lost per second, 0..1, taken about the pivot. A body's
    // own angular damping acts about its centre of mass, and the hinge hands most of it back to a body
    // hanging well below its pivot; this damps the whole swing. It damps turning relative to the world,
    // not to the connected body, so a body hanging still from a turning arm is not dragged round.
    float swingDamping = 0.0f;
};

}  // namespace engine
