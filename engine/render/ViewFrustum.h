#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// The six planes of a camera's view volume in world space, taken from its view-projection matrix
// (GL clip space), for throwing out what cannot reach the screen before it costs vertex work.
class ViewFrustum {
public:
    explicit ViewFrustum(const glm::mat4& viewProjection);

    // False only when the whole sphere lies outside one plane; spheres near a corner may pass.
    bool IntersectsSphere(glm::vec3 centre, float radius) const;

private:
    std::array<glm::vec4, 6> _planes;  // xyz a unit normal pointing inwards, w the offset
};

}  // namespace engine
