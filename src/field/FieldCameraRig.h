#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionBag.h"
#include "engine/tween/Ease.h"
#include "field/CameraFit.h"

class Field;
class Game;

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

// Keeps the camera framing the active field. Each field has a framing transform that gives the view's
// direction (and its place when nothing is fitted). With HUD rectangles listed, the camera is moved in
// that view's up/forward plane until the field's wheel, from its stand's feet (and the plaza in front,
// where the field's appearance effect plays, and the heads of the open queues) to the rim, fills the
// screen between the HUD at the top and the HUD at the bottom, `_hudClearance` clear of both: on every
// phone shape, notch or window size. Where the sides limit the wheel, `_spareRoomBelow` of the height
// left over goes below it, the rest above.
//
// On an Expand the new, bigger wheel appears at once; the camera cuts to it shown whole in
// `_revealScale` of that room, the fare texts placed for the old view finish, and the camera glides in
// to the new framing. The cut and the glide start in the purchase itself.
class FieldCameraRig : public engine::Component {
public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(engine::FieldVisitor& visitor) override;

    // The part of the screen the wheel is fitted into now, normalised device coordinates; the whole
    // screen without HUD rectangles.
    ScreenBand FreeBand() const;
    // Outline points of a field's wheel and stand, the spot where its appearance effect plays and the
    // guests at the heads of the queues open on it, that the camera fits; world space.
    std::vector<glm::vec3> SubjectOf(int fieldIndex) const;
    bool IsGliding() const { return _glideStart.has_value(); }

private:
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
    };
    Pose TargetPose(int fieldIndex, float bandScale = 1.0f) const;
    void BeginGlide(int fieldIndex);
    void AddQueueHeads(int fieldIndex, std::vector<glm::vec3>& points) const;

    engine::Ref<Game> _game;
    engine::Ref<engine::Transform> _camera;
    std::vector<engine::Ref<engine::Transform>> _framingsByLevel;
    float _moveDuration = 1.2f;  // seconds
    engine::Ease _moveEase = engine::Ease::InOutCubic;
    std::vector<engine::Ref<engine::RectTransform>> _hudRects;
    float _hudClearance = 24.0f;  // canvas units between the wheel and the HUD, and the screen's sides
    float _subjectPadding = 0.14f;  // fraction of the wheel's radius around the rim: bulbs, side gondolas
    int _queueGuestsInView = 0;  // guests at the head of each open queue kept in the view
    float _queueGuestHeight = 2.2f;  // world units, feet to the top of the head
    float _spareRoomBelow = 1.0f;  // share of the height the sides leave free that goes below the wheel
    float _revealScale = 1.0f;  // share of the room the new wheel first takes on an Expand

    int _shownIndex = -1;
    std::optional<double> _glideStart;  // frame clock
    Pose _glideFrom{};
    engine::SubscriptionBag _bag;
};
