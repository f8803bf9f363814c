#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentList.h"
#include "engine/core/Ref.h"
#include "engine/render/CameraMath.h"
#include "engine/ui/RenderMode.h"

namespace engine {

class World;

class Camera;
class RectTransform;

// How a screen-space canvas turns the screen's size into its scale factor: a log-blend of the width and
// height ratios to the reference resolution (matchWidthOrHeight), or the smaller of the two ratios
// (Expand: the whole reference layout stays on screen whatever the shape, the canvas only grows), or
// the larger (Shrink: the canvas never exceeds the reference, content may leave the screen).
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// The root of a UI tree. For the screen-space modes the canvas sizes its own rect to the screen
// divided by the scale factor, and places its transform so that the rect covers the screen: in
// overlay mode its world space is screen pixels with y up from the bottom edge, in camera mode it
// stands planeDistance in front of the camera. The scale factor follows the reference
// resolution, matching width (0), height (1) or a log-blend of the two, so a layout made for the
// reference resolution looks the same on any screen of a similar shape.
class Canvas : public Component {
public:
    RenderMode GetRenderMode() const { return _renderMode; }
    // A canvas switched to world space stays where the screen-space mode had placed it.
    void SetRenderMode(RenderMode mode) { _renderMode = mode; }
    Camera* WorldCamera() const { return _worldCamera.Get(); }
    void SetWorldCamera(Camera* camera);
    float PlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float distance) { _planeDistance = distance; }
    glm::vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(glm::vec2 resolution) { _referenceResolution = resolution; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = match; }
    ScreenMatchMode GetScreenMatchMode() const { return _screenMatchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode) { _screenMatchMode = mode; }
    // The scale never falls below this many points per canvas unit (0: no floor), so a label of a
    // given size stays readable on a screen far from the reference's shape, a phone held sideways.
    float MinPointsPerUnit() const { return _minPointsPerUnit; }
    void SetMinPointsPerUnit(float points) { _minPointsPerUnit = points; }
    // Canvases draw in increasing order; overlay canvases always draw over the others.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Screen pixels per canvas unit for the screen-space modes; 1 in world space.
    float ScaleFactor() const;
    RectTransform& GetRectTransform();
    // The camera the canvas is seen through: none for an overlay canvas, the canvas's camera in
    // camera mode, the main camera in world space. A camera-mode canvas without a camera behaves
    // as an overlay. The mode must be one of the three (asserted; any other draws as an overlay).
    Camera* RenderCamera() const;
    // The mode the canvas actually draws in, after that fallback.
    RenderMode EffectiveRenderMode() const;

    // Fits the rect and transform of a root canvas to the screen and camera as they are now. The UI
    // system calls it every frame; the conversions call it too, so they see this frame's camera.
    void Refresh();

    // A world point on the canvas to screen pixels (top-left, y down), and back: a screen point
    // to the ray that passes through it in the canvas's world. None when no camera can see the
    // canvas.
    std::optional<ScreenPoint> WorldToScreenPoint(glm::vec3 worldPoint) const;
    std::optional<Ray> ScreenPointToRay(glm::vec2 screenPoint, const Camera* camera) const;

    // A canvas below another canvas is drawn as part of the outer one, which alone places it.
    bool IsRoot() const;
    // The outermost canvas on the object or above it: the one that takes its tree to the screen.
    static Canvas* Of(const SceneObject& object);

    // Canvases that are enabled on active objects, in the order they were enabled.
    static const std::vector<Canvas*>& Enabled(World& world);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    void PlaceInFrontOfCamera(const Camera& camera, glm::vec2 canvasSize);
    void Place(glm::vec3 worldPosition, glm::quat worldRotation, float worldScale);

    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> _worldCamera;
    float _planeDistance = 100.0f;  // world units, camera mode
    glm::vec2 _referenceResolution{1080.0f, 1920.0f};  // pixels; zero keeps one pixel per unit
    float _matchWidthOrHeight = 0.0f;  // width: a portrait layout keeps its columns on taller phones
    ScreenMatchMode _screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _minPointsPerUnit = 0.0f;
    int _sortingOrder = 0;
    ComponentList<Canvas>::Place _enabled;
};

}  // namespace engine
