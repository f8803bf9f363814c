/*
 * Fits the root canvas to the screen, places it in the world and converts points between the two.
 * Refresh drives the fitting: ScaleFactor sets the canvas size, the rect and its elements take it
 * over, and Place writes the transform. Code that depends on the mode branches on
 * EffectiveRenderMode, not on the stored mode, which is why the camera-mode branches can use the
 * canvas's camera without a null test. Enabled canvases are also kept in a list per world.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <string_view>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Assert.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
constexpr std::array<std::string_view, 3> RenderModeNames = {"ScreenSpaceOverlay", "ScreenSpaceCamera",
                                                             "WorldSpace"};
// Names pair with enumerators by position, so the order has to match ScreenMatchMode.
constexpr std::array<std::string_view, 3> ScreenMatchModeNames = {"MatchWidthOrHeight", "Expand", "Shrink"};
// Overlay rays start this far in front of the canvas plane so every element lies ahead of them.
constexpr float OverlayRayStartDepth = 10000.0f;

ComponentList<Canvas>& EnabledList(World& world) {
    return world.Registry<ComponentList<Canvas>>();
}
}  // namespace

void Canvas::SetWorldCamera(Camera* camera) {
    FERRIS_ASSERT(!camera || &camera->GetWorld() == &GetWorld(),
                  "a canvas is seen through a camera of its own world");
    _worldCamera = camera;
}

float Canvas::ScaleFactor() const {
    RenderMode mode = EffectiveRenderMode();
    if (mode == RenderMode::WorldSpace) return 1.0f;
    // Avoids dividing by zero. It also returns before the points-per-unit floor is applied.
    if (_referenceResolution.x <= 0 || _referenceResolution.y <= 0) return 1.0f;
    const Screen& screen = GetWorld().GetScreen();
    // The floor is converted to pixels to compare with the ratios: 0.5 points per unit at 3 pixels
    // per point keeps the scale at 1.5 or more.
    const float floor = _minPointsPerUnit * screen.PixelsPerPoint();
    float widthRatio = screen.Size().x / _referenceResolution.x;
    float heightRatio = screen.Size().y / _referenceResolution.y;
    switch (_screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::max(floor, std::min(widthRatio, heightRatio));
        case ScreenMatchMode::Shrink:
            return std::max(floor, std::max(widthRatio, heightRatio));
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and 0.5 at
    // match 0.5 give 1, where a plain average would give 1.25.
    return std::max(floor,
                    std::exp2(glm::mix(std::log2(widthRatio), std::log2(heightRatio), _matchWidthOrHeight)));
}

// Adds the rect when the object has none, so a call can change the object; Awake calls it for just
// that effect.
RectTransform& Canvas::GetRectTransform() {
    if (auto* rect = Object().GetComponent<RectTransform>()) return *rect;
    return Object().AddComponent<RectTransform>();
}

Camera* Canvas::RenderCamera() const {
    switch (EffectiveRenderMode()) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return _worldCamera.Get();
        case RenderMode::WorldSpace:
            return Camera::Main(Object().GetScene());
    }
    return nullptr;
}

RenderMode Canvas::EffectiveRenderMode() const {
    FERRIS_ASSERT(IsRenderMode(_renderMode), "a canvas's render mode is one of the three");
    if (!IsRenderMode(_renderMode)) return RenderMode::ScreenSpaceOverlay;
    if (_renderMode == RenderMode::ScreenSpaceCamera && !_worldCamera) return RenderMode::ScreenSpaceOverlay;
    return _renderMode;
}

void Canvas::Refresh() {
    RenderMode mode = EffectiveRenderMode();
    if (mode == RenderMode::WorldSpace || !IsRoot()) return;
    RectTransform& rect = GetRectTransform();
    // With both anchors on one point the size delta is the rect's whole size, which the comparison
    // with canvasSize below relies on.
    if (rect.AnchorMin() != glm::vec2(0.0f) || rect.AnchorMax() != glm::vec2(0.0f))
        rect.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    // Place puts the transform at the middle of the view, so the rect must reach equally far to
    // each side of it.
    if (rect.Pivot() != glm::vec2(0.5f)) rect.SetPivot(glm::vec2(0.5f));
    float scale = ScaleFactor();
    // For example, a 1170 x 2532 screen with a 1080 x 1920 reference matched on width has a scale
    // of about 1.083, and the canvas becomes 1080 x 2337 units.
    glm::vec2 canvasSize = GetWorld().GetScreen().Size() / scale;
    if (rect.SizeDelta() != canvasSize) {
        rect.SetSizeDelta(canvasSize);
        // Elements anchored to the edges follow at once, not only when next asked where they are.
        for (RectTransform* element : Object().GetComponentsInChildren<RectTransform>(true))
            element->SyncPlacement();
    }
    if (mode == RenderMode::ScreenSpaceCamera) {
        PlaceInFrontOfCamera(*_worldCamera, canvasSize);
        return;
    }
    glm::vec2 centre = GetWorld().GetScreen().Size() * 0.5f;
    Place({centre.x, centre.y, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), scale);
}

void Canvas::PlaceInFrontOfCamera(const Camera& camera, glm::vec2 canvasSize) {
    const Transform& eye = camera.GetTransform();
    // The height the camera sees at the plane's distance. At 60 degrees and distance 100 it is
    // about 115.5 world units, so a canvas 1920 units high is scaled by about 0.06 to fill it.
    float viewHeight = 2.0f * _planeDistance * std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
    Place(eye.Position() + eye.Forward() * _planeDistance, eye.Rotation(), viewHeight / canvasSize.y);
}

void Canvas::Place(glm::vec3 worldPosition, glm::quat worldRotation, float worldScale) {
    // Writing only what changed keeps the tree's cached matrices across a frame's many refreshes.
    Transform& transform = GetTransform();
    if (transform.Position() != worldPosition) transform.SetPosition(worldPosition);
    if (transform.Rotation() != worldRotation) transform.SetRotation(worldRotation);
    // The scale wanted is in world terms but only the local one can be set, so the parent's is
    // divided out: world scale 3 under a parent scaled by 2 needs 1.5. An axis on which the
    // parent's scale is zero is left undivided.
    glm::vec3 parentScale = transform.Parent() ? transform.Parent()->LossyScale() : glm::vec3(1.0f);
    glm::vec3 local(worldScale);
    for (int axis = 0; axis < 3; ++axis)
        if (parentScale[axis] != 0.0f) local[axis] /= parentScale[axis];
    if (transform.LocalScale() != local) transform.SetLocalScale(local);
}

std::optional<ScreenPoint> Canvas::WorldToScreenPoint(glm::vec3 worldPoint) const {
    switch (EffectiveRenderMode()) {
        case RenderMode::ScreenSpaceOverlay:
            // Flips y, as overlay space counts up from the bottom edge: on a screen 1920 high, y
            // 1900 becomes 20. The depth is the distance from where ScreenPointToRay starts its
            // overlay rays, so a point at z 5 has depth 10005.
            return ScreenPoint{
                {worldPoint.x, static_cast<float>(GetWorld().GetScreen().Height()) - worldPoint.y},
                OverlayRayStartDepth + worldPoint.z,
                false};
        case RenderMode::ScreenSpaceCamera:
            return _worldCamera->WorldToScreenPoint(worldPoint);
        case RenderMode::WorldSpace: {
            Camera* main = Camera::Main(Object().GetScene());
            if (!main) return std::nullopt;
            return main->WorldToScreenPoint(worldPoint);
        }
    }
    return std::nullopt;
}

// A camera passed in takes precedence over the canvas's own or the main one; overlay mode ignores
// it, since its rays run straight along z.
std::optional<Ray> Canvas::ScreenPointToRay(glm::vec2 screenPoint, const Camera* camera) const {
    switch (EffectiveRenderMode()) {
        case RenderMode::ScreenSpaceOverlay: {
            glm::vec3 origin{screenPoint.x,
                             static_cast<float>(GetWorld().GetScreen().Height()) - screenPoint.y,
                             -OverlayRayStartDepth};
            return Ray{origin, {0.0f, 0.0f, 1.0f}};
        }
        case RenderMode::ScreenSpaceCamera:
            return (camera ? camera : _worldCamera.Get())->ScreenPointToRay(screenPoint);
        case RenderMode::WorldSpace: {
            if (!camera) camera = Camera::Main(Object().GetScene());
            if (!camera) return std::nullopt;
            return camera->ScreenPointToRay(screenPoint);
        }
    }
    return std::nullopt;
}

// The search from the parent covers all ancestors, so a canvas several levels below another is not
// a root either.
bool Canvas::IsRoot() const {
    Transform* parent = GetTransform().Parent();
    return !parent || !Of(parent->Object());
}

Canvas* Canvas::Of(const SceneObject& object) {
    Canvas* outermost = nullptr;
    // The walk goes on past the first canvas found, each higher one replacing it, so the last one
    // standing is the outermost.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (auto* canvas = t->Object().GetComponent<Canvas>()) outermost = canvas;
    return outermost;
}

const std::vector<Canvas*>& Canvas::Enabled(World& world) {
    return EnabledList(world).Items();
}

void Canvas::OnEnable() {
    // _enabled records this canvas's place in the list, and OnDisable hands it back to remove the
    // entry.
    EnabledList(GetWorld()).Add(*this, _enabled);
}

void Canvas::OnDisable() {
    EnabledList(GetWorld()).Remove(_enabled);
}

// Fitting waits for Start, so a canvas made in code can still be switched to world space and
// sized before it has ever been fitted to the screen.
void Canvas::Awake() {
    GetRectTransform();
}

void Canvas::Start() {
    Refresh();
}

// Applies nothing itself, so edited values show at the next Refresh.
void Canvas::Reflect(FieldVisitor& visitor) {
    visitor.Enum("renderMode", _renderMode, RenderModeNames);
    visitor.Reference("worldCamera", _worldCamera);
    // The minimum stays above zero because at distance 0 the view height, and with it the canvas's
    // scale, would be zero.
    visitor.Field("planeDistance", _planeDistance, {.min = 0.001, .unit = "units"});
    visitor.Field("referenceResolution", _referenceResolution, {.unit = "px"});
    // The screen is scaled by its ratio to this, so a size under a pixel blows the UI up.
    if (!(_referenceResolution.x >= 1.0f && _referenceResolution.y >= 1.0f))
        visitor.Invalid("referenceResolution", "expected a width and height of at least 1 px");
    visitor.Enum("screenMatchMode", _screenMatchMode, ScreenMatchModeNames);
    visitor.Field("matchWidthOrHeight", _matchWidthOrHeight, {.min = 0, .max = 1});
    visitor.Field("minPointsPerUnit", _minPointsPerUnit, {.min = 0, .max = 100, .unit = "pt"});
    visitor.Field("sortingOrder", _sortingOrder);
}

}  // namespace engine
