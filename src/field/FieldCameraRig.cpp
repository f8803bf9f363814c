#include "field/FieldCameraRig.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "field/Field.h"
#include "field/ProfitEffectContainer.h"
#include "game/Game.h"
#include "guests/GuestQueue.h"
#include "wheel/FerrisWheelContainer.h"

void FieldCameraRig::Reflect(engine::FieldVisitor& v) {
    v.Reference("_game", _game, {.required = true});
    v.Reference("_camera", _camera, {.required = true});
    v.ReferenceList("_framingsByLevel", _framingsByLevel, {.min = 1, .required = true});
    v.Field("_moveDuration", _moveDuration, {.min = 0, .unit = "s"});
    v.Enum("_moveEase", _moveEase, engine::EaseNames);
    v.ReferenceList("_hudRects", _hudRects);
    v.Field("_hudClearance", _hudClearance, {.min = 0, .unit = "canvas units"});
    v.Field("_subjectPadding", _subjectPadding, {.min = 0, .max = 1});
    v.Field("_queueGuestsInView", _queueGuestsInView, {.min = 0, .max = 100});
    v.Field("_queueGuestHeight", _queueGuestHeight, {.min = 0, .unit = "units"});
    v.Field("_spareRoomBelow", _spareRoomBelow, {.min = 0, .max = 1});
    v.Field("_revealScale", _revealScale, {.min = 0.05, .max = 1});
}

void FieldCameraRig::Start() {
    // A purchase happens after the frame's updates; starting the glide inside it means the first
    // frame drawn with the new field is already the glide's first.
    _bag.Add(_game->Events().field.AsObservable().Subscribe([this](int index) {
        if (_shownIndex >= 0 && index != _shownIndex) BeginGlide(index);
    }));
}

void FieldCameraRig::OnDestroy() {
    _bag.Dispose();
}

void FieldCameraRig::BeginGlide(int fieldIndex) {
    fieldIndex = std::clamp(fieldIndex, 0, static_cast<int>(_framingsByLevel.size()) - 1);
    // From a view that shows the new wheel whole: both ends of the glide see all of it, and so does
    // every point between them, as the camera keeps its rotation.
    _glideFrom = TargetPose(fieldIndex, _revealScale);
    engine::Transform& camera = *_camera;
    camera.SetPosition(_glideFrom.position);
    camera.SetRotation(_glideFrom.rotation);
    _glideStart = GetWorld().GetTime().FrameTime();
    _shownIndex = fieldIndex;
    if (ProfitEffectContainer* texts = ProfitEffectContainer::I(Object().GetScene())) texts->FinishShownTexts();
}

void FieldCameraRig::Update() {
    const int index = std::clamp(_game->ActiveFieldIndex(), 0, static_cast<int>(_framingsByLevel.size()) - 1);
    // The first framing is taken at once; a change the purchase event did not announce glides too.
    if (_shownIndex >= 0 && index != _shownIndex) BeginGlide(index);
    _shownIndex = index;
    // The target is fitted every frame, so a resized window or a turned phone is followed, also
    // while gliding.
    Pose pose = TargetPose(index);
    if (_glideStart) {
        const float t = _moveDuration > 0.0f
                            ? static_cast<float>((GetWorld().GetTime().FrameTime() - *_glideStart) / _moveDuration)
                            : 1.0f;
        if (t < 1.0f) {
            const float eased = engine::Evaluate(_moveEase, std::max(t, 0.0f));
            pose = {glm::mix(_glideFrom.position, pose.position, eased),
                    glm::slerp(_glideFrom.rotation, pose.rotation, eased)};
        } else {
            _glideStart.reset();
        }
    }
    engine::Transform& camera = *_camera;
    if (camera.Position() != pose.position) camera.SetPosition(pose.position);
    if (camera.Rotation() != pose.rotation) camera.SetRotation(pose.rotation);
}

ScreenBand FieldCameraRig::FreeBand() const {
    ScreenBand band;
    const glm::vec2 screen = GetWorld().GetScreen().Size();
    float scale = 1.0f;
    float top = 0.0f, bottom = screen.y;  // pixels from the top edge
    for (const auto& ref : _hudRects) {
        engine::RectTransform* rect = ref.Get();
        if (!rect || !rect->Object().IsActiveInHierarchy()) continue;
        engine::Canvas* canvas = engine::Canvas::Of(rect->Object());
        if (!canvas) continue;
        scale = canvas->ScaleFactor();
        float low = screen.y, high = 0.0f;  // the rect's extent, pixels from the top edge
        // Where the layout puts it, without its own scale: a button's press punch must not shake the view.
        const engine::UiRect placed = rect->RectInParentSpace();
        const engine::Transform* parent = rect->GetTransform().Parent();
        for (glm::vec2 fraction : {glm::vec2(0, 0), glm::vec2(1, 1)}) {
            const glm::vec3 local(placed.PointAt(fraction), 0.0f);
            const glm::vec3 corner = parent ? parent->TransformPoint(local) : local;
            std::optional<engine::ScreenPoint> point = canvas->WorldToScreenPoint(corner);
            if (!point) continue;
            low = std::min(low, point->position.y);
            high = std::max(high, point->position.y);
        }
        if (low > high) continue;
        // A rectangle in the upper half of the screen presses the band down, one in the lower half up.
        if (low + high < screen.y)
            top = std::max(top, high);
        else
            bottom = std::min(bottom, low);
    }
    const float clearance = _hudClearance * scale;
    band.top = 1.0f - 2.0f * (top + clearance) / screen.y;
    band.bottom = 1.0f - 2.0f * (bottom - clearance) / screen.y;
    band.right = 1.0f - 2.0f * clearance / screen.x;
    band.left = -band.right;
    return band;
}

std::vector<glm::vec3> FieldCameraRig::SubjectOf(int fieldIndex) const {
    std::vector<glm::vec3> points;
    const auto& fields = _game->Fields();
    if (fieldIndex < 0 || fieldIndex >= static_cast<int>(fields.size()) || !fields[fieldIndex]) return points;
    FerrisWheelContainer* container = fields[fieldIndex]->FerrisWheel();
    Wheel* wheel = container ? container->Wheel() : nullptr;
    if (!wheel) return points;
    const engine::Transform& transform = wheel->GetTransform();
    const glm::vec3 center = transform.Position();
    const float radius = Wheel::OriginalRadius * transform.LossyScale().x * (1.0f + _subjectPadding);
    const float ground = container->Stand() ? container->Stand()->GroundPosition().y : center.y - radius;
    // The wheel spins about its own Z, so its plane is read from the container it turns in.
    const glm::vec3 right = container->GetTransform().Rotation() * glm::vec3(1, 0, 0);
    // The rim's top, its widest points and the ground under its sides; the wheel turns in its own
    // plane, so the outline does not change as it turns.
    for (float side : {-1.0f, 1.0f}) {
        points.push_back(center + right * (side * radius));
        points.push_back(center + right * (side * radius * 0.5f) + glm::vec3(0, radius * 0.866f, 0));
        glm::vec3 foot = center + right * (side * radius);
        foot.y = ground;
        points.push_back(foot);
    }
    points.push_back(center + glm::vec3(0, radius, 0));
    // Where the field's appearance plays, in front of the wheel: the plaza and the queue's head.
    if (engine::Transform* effect = fields[fieldIndex]->ActivationEffectEmissionPoint())
        points.push_back(effect->Position());
    AddQueueHeads(fieldIndex, points);
    return points;
}

void FieldCameraRig::AddQueueHeads(int fieldIndex, std::vector<glm::vec3>& points) const {
    // Queue i opens with field i, so the ones open on a field are known before its purchase opens them.
    const auto& queues = _game->GuestQueues();
    for (int q = 0; q <= fieldIndex && q < static_cast<int>(queues.size()); ++q) {
        const GuestQueue* queue = queues[q].Get();
        if (!queue) continue;
        for (int slot = 0; slot < _queueGuestsInView; ++slot) {
            const glm::vec3 feet = queue->SlotPosition(slot);
            points.push_back(feet);
            points.push_back(feet + glm::vec3(0, _queueGuestHeight, 0));
        }
    }
}

FieldCameraRig::Pose FieldCameraRig::TargetPose(int fieldIndex, float bandScale) const {
    const engine::Transform& framing = *_framingsByLevel[fieldIndex];
    Pose pose{framing.Position(), framing.Rotation()};
    if (_hudRects.empty()) return pose;
    const engine::Camera* camera = _camera->Object().GetComponent<engine::Camera>();
    if (!camera) return pose;
    const std::vector<glm::vec3> subject = SubjectOf(fieldIndex);
    ScreenBand band = FreeBand();
    if (bandScale < 1.0f) {
        const float middle = 0.5f * (band.top + band.bottom), half = 0.5f * (band.top - band.bottom) * bandScale;
        band = {middle - half, middle + half, band.left * bandScale, band.right * bandScale};
    }
    const glm::vec2 screen = GetWorld().GetScreen().Size();
    if (std::optional<glm::vec3> fitted = FitCameraToBand(pose.position, pose.rotation, camera->FieldOfView(),
                                                          screen.x / screen.y, subject, band, _spareRoomBelow))
        pose.position = *fitted;
    return pose;
}
