/*
 * Converts between world points and screen pixels using the view and projection matrices the
 * caller passes in. Both directions must be given the same matrices and viewport size to agree
 * with each other.
 */
#include "engine/render/CameraMath.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 CameraMath::Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
    return glm::perspective(glm::radians(verticalFovDegrees), aspect, nearPlane, farPlane);
}

ScreenPoint CameraMath::WorldToScreen(glm::vec3 point, const glm::mat4& view, const glm::mat4& projection,
                                      glm::vec2 viewportSize) {
    glm::vec4 viewPoint = view * glm::vec4(point, 1.0f);
    glm::vec4 clip = projection * viewPoint;
    ScreenPoint result;
    // The camera looks down -Z, so a point 5 units ahead has a view z of -5 and a depth of 5.
    result.depth = -viewPoint.z;
    result.behindCamera = result.depth <= 0.0f;
    // Dividing by |w| keeps a point behind the camera on the side of the screen it lies towards
    // (what an off-screen marker wants) instead of mirroring it through the centre.
    float w = glm::abs(clip.w) > 1e-12f ? glm::abs(clip.w) : 1e-12f;
    glm::vec2 ndc = glm::vec2(clip) / w;
    // Clip space has y up and the screen has y down: an NDC y of 1 lands on pixel row 0.
    result.position = {(ndc.x * 0.5f + 0.5f) * viewportSize.x, (0.5f - ndc.y * 0.5f) * viewportSize.y};
    return result;
}

Ray CameraMath::ScreenToRay(glm::vec2 screenPoint, const glm::mat4& view, const glm::mat4& projection,
                            glm::vec2 viewportSize) {
    // The viewport must be non-zero on both axes, as it divides here.
    glm::vec2 ndc{screenPoint.x / viewportSize.x * 2.0f - 1.0f, 1.0f - screenPoint.y / viewportSize.y * 2.0f};
    glm::mat4 inverseViewProjection = glm::inverse(projection * view);
    glm::vec4 nearPoint = inverseViewProjection * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverseViewProjection * glm::vec4(ndc, 1.0f, 1.0f);
    // Unprojected points are homogeneous and become world positions only after dividing by w.
    glm::vec3 origin = glm::vec3(nearPoint) / nearPoint.w;
    glm::vec3 through = glm::vec3(farPoint) / farPoint.w;
    return Ray{origin, glm::normalize(through - origin)};
}

}  // namespace engine
