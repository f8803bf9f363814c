#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Cameras enabled on active objects: the main camera is looked for among them, not in the scene.
ComponentList<Camera>& EnabledList(World& world) {
    return world.Registry<ComponentList<Camera>>();
}
}  // namespace

void Camera::OnEnable() {
    EnabledList(GetWorld()).Add(*this, _enabled);
}

void Camera::OnDisable() {
    EnabledList(GetWorld()).Remove(_enabled);
}

Camera* Camera::Main(const Scene& scene) {
    Camera* only = nullptr;
    int candidates = 0;
    for (Camera* camera : EnabledList(scene.GetWorld()).Items())
        if (camera->_isMain && camera->IsActiveAndEnabled()) {
            only = camera;
            ++candidates;
        }
    if (candidates == 1) return only;
    // Several: the first in the scene's order, which the order of enabling need not be. None: a
    // camera may be active and enabled before it is told so, while its scene is being built.
    for (SceneObject* root : scene.RootObjects())
        for (Camera* camera : root->GetComponentsInChildren<Camera>())
            if (camera->_isMain && camera->IsActiveAndEnabled()) return camera;
    return nullptr;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // The world is left-handed like the editor it comes from (X right, Y up, Z forward) while GL
    // cameras look down -Z: the mirror on Z makes the view matrix's determinant negative, so the
    // renderer flips its front-face winding.
    glm::mat4 world = glm::translate(glm::mat4(1.0f), t.Position()) * glm::toMat4(t.Rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(glm::vec2 viewportSize) const {
    float aspect = viewportSize.y > 0 ? viewportSize.x / viewportSize.y : 1.0f;
    return CameraMath::Perspective(_fieldOfView, aspect, _nearPlane, _farPlane);
}

ScreenPoint Camera::WorldToScreenPoint(glm::vec3 worldPoint) const {
    glm::vec2 size = GetWorld().GetScreen().Size();
    return CameraMath::WorldToScreen(worldPoint, ViewMatrix(), ProjectionMatrix(size), size);
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint) const {
    glm::vec2 size = GetWorld().GetScreen().Size();
    return CameraMath::ScreenToRay(screenPoint, ViewMatrix(), ProjectionMatrix(size), size);
}

void Camera::Reflect(FieldVisitor& visitor) {
    visitor.Field("fieldOfView", _fieldOfView, {.min = 1, .max = 179, .unit = "deg"});
    visitor.Field("nearPlane", _nearPlane, {.min = 0.001, .unit = "units"});
    visitor.Field("farPlane", _farPlane, {.min = 0.01, .unit = "units"});
    visitor.Field("isMain", _isMain);
}

}  // namespace engine
