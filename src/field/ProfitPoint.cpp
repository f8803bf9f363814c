/*
 * Shows one of two figures, chosen by the earner variant in Parameters, and looks after one anchor
 * that is made on first use and moved from then on. Reflect demands the references and a
 * Parameters instance at load, which Start relies on when it uses them unchecked.
 * DOPunchScaleAnchor does nothing until PutAnchorOn has made the anchor.
 */
#include "field/ProfitPoint.h"

#include <stdexcept>

#include "engine/assets/FieldVisitor.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "framework/OrvoResourceCommon.h"
#include "game/Parameters.h"

void ProfitPoint::Reflect(engine::FieldVisitor& v) {
    v.Reference("_receiveBoxPosition", _receiveBoxPosition, {.required = true});
    v.Reference("_humanRealistic", _humanRealistic, {.required = true});
    v.Reference("_humanStickman", _humanStickman, {.required = true});
    Parameters::RequireIn(v, *this);
    OrvoResourceCommon::RequireIn<engine::SceneObject>(v, "anchor template", *this, AnchorTemplatePath);
}

void ProfitPoint::Start() {
    // Both go off first, so one figure shows after the switch whatever the scene left active.
    _humanRealistic->Object().SetActive(false);
    _humanStickman->Object().SetActive(false);
    switch (Parameters::I(*this)->_earnerVariant) {
        case EarnerVariant::Blue:
        case EarnerVariant::Red:
            _humanRealistic->Object().SetActive(true);
            break;
        case EarnerVariant::Stickman:
            _humanStickman->Object().SetActive(true);
            break;
        default:
            throw std::logic_error("ProfitPoint: unknown earner variant");
    }
}

void ProfitPoint::PutAnchorOn(glm::vec3 position) {
    if (!_anchor) {
        _anchor = OrvoResourceCommon::Load<engine::SceneObject>(Object().GetScene(), AnchorTemplatePath,
                                                                AssetLoadType::Builtin)
                      .Instantiate(&GetTransform());
        if (!_anchor) return;
    }
    engine::Transform& anchor = _anchor->GetTransform();
    anchor.SetPosition(position);
    if (engine::Camera* camera = engine::Camera::Main(Object().GetScene())) {
        glm::vec3 c = camera->GetTransform().Position();
        // Height is dropped to keep the anchor upright: a camera at (0, 10, 0) and a point at (3,
        // 2, 4) give (3, 0, 4), a forward of (0.6, 0, 0.8).
        glm::vec3 away(position.x - c.x, 0.0f, position.z - c.z);
        // Straight under the camera the direction has no length and could not be normalized, so
        // the anchor keeps its rotation.
        if (glm::dot(away, away) > 1e-12f) anchor.SetForward(glm::normalize(away));
    }
}

void ProfitPoint::DOPunchScaleAnchor() {
    if (!_anchor) return;
    engine::Transform& anchor = _anchor->GetTransform();
    // Running tweens end first, so quick repeated calls don't pile up on the same scale.
    engine::Tweens::KillAll(anchor, true);
    engine::Tweens::PunchScale(anchor, glm::vec3(0.3f), 0.3f, 1, 1.0f).SetEase(engine::Ease::OutQuint);
}
