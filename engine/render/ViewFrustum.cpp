#include "engine/render/ViewFrustum.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine {

ViewFrustum::ViewFrustum(const glm::mat4& viewProjection) {
    // A point is inside when -w <= x, y, z <= w in clip space; each side of that is a plane in world
    // space made of the matrix's last row plus or minus one of the others.
    const glm::mat4 rows = glm::transpose(viewProjection);
    for (int axis = 0; axis < 3; ++axis) {
        _planes[2 * axis] = rows[3] + rows[axis];
        _planes[2 * axis + 1] = rows[3] - rows[axis];
    }
    for (glm::vec4& plane : _planes) plane /= glm::length(glm::vec3(plane));
}

bool ViewFrustum::IntersectsSphere(glm::vec3 centre, float radius) const {
    for (const glm::vec4& plane : _planes) {
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
    }
    return true;
}

}  // namespace engine
