/*
 * Finds where a screen point falls on a UI rect by casting a ray through the point and
 * intersecting it with the rect's plane. The hit is converted to the rect's local space, where the
 * containment test is a plain comparison with Rect.
 */
#include "engine/ui/RectTransformUtility.h"

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
std::optional<Ray> RayThrough(const RectTransform& rect, glm::vec2 screenPoint, const Camera* camera) {
    if (Canvas* canvas = Canvas::Of(rect.Object())) {
        // Refreshing comes before the ray is made, so that the ray and the canvas's placement
        // agree.
        canvas->Refresh();
        return canvas->ScreenPointToRay(screenPoint, camera);
    }
    if (camera) return camera->ScreenPointToRay(screenPoint);
    return std::nullopt;
}
}  // namespace

std::optional<glm::vec2> RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect,
                                                                                  glm::vec2 screenPoint,
                                                                                  const Camera* camera) {
    std::optional<Ray> ray = RayThrough(rect, screenPoint, camera);
    if (!ray) return std::nullopt;
    // Synced after the ray is obtained, because the refresh may have resized the canvas and so
    // moved the rect's anchors.
    rect.SyncPlacement();
    const Transform& transform = rect.GetTransform();
    glm::vec3 normal = transform.TransformDirection({0.0f, 0.0f, 1.0f});
    float facing = glm::dot(ray->direction, normal);
    // A ray nearly parallel to the plane would divide by almost zero below.
    if (glm::abs(facing) < 1e-6f) return std::nullopt;
    // From 10 units in front, looking straight at the plane, facing is 1 or -1 and the distance is
    // 10 for both: the sign cancels, so a rect seen from behind is hit too.
    float distance = glm::dot(transform.Position() - ray->origin, normal) / facing;
    if (distance < 0.0f) return std::nullopt;
    return glm::vec2(transform.InverseTransformPoint(ray->PointAt(distance)));
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform& rect, glm::vec2 screenPoint,
                                                        const Camera* camera) {
    std::optional<glm::vec2> local = ScreenPointToLocalPointInRectangle(rect, screenPoint, camera);
    return local && rect.Rect().Contains(*local);
}

}  // namespace engine
