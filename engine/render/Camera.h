#pragma once

#include <glm/mat4x4.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentList.h"
#include "engine/render/CameraMath.h"

namespace engine {

class Scene;

// A perspective camera looking along its object's forward axis (+Z). The main camera is the first
// active camera marked main in the scene's order (roots as made, each before its children); it is
// the one the scene is drawn through.
class Camera : public Component {
public:
    static Camera* Main(const Scene& scene);

    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearPlane() const { return _nearPlane; }
    float FarPlane() const { return _farPlane; }

    glm::mat4 ViewMatrix() const;
    // Uses the screen's aspect ratio unless a viewport size is given.
    glm::mat4 ProjectionMatrix(glm::vec2 viewportSize) const;

    // Screen pixels with the origin top-left and y down, as mouse positions come.
    ScreenPoint WorldToScreenPoint(glm::vec3 worldPoint) const;
    Ray ScreenPointToRay(glm::vec2 screenPoint) const;

    void Reflect(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float _fieldOfView = 50.0f;  // vertical, degrees
    float _nearPlane = 0.3f;  // world units
    float _farPlane = 500.0f;  // world units
    bool _isMain = true;
    ComponentList<Camera>::Place _enabled;
};

}  // namespace engine
