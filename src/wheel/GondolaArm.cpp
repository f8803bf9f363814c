/*
 * Creates arms from a template and animates them by tweening the Y scale of one part, which leaves
 * the joint body handed to gondolas out of the motion.
 */
#include "wheel/GondolaArm.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "framework/OrvoResourceCommon.h"

GondolaArm* GondolaArm::Instantiate(engine::Transform* parent) {
    // Tested first because the template is loaded through the parent's scene.
    if (!parent) return nullptr;
    auto prefab = OrvoResourceCommon::Load<GondolaArm>(parent->Object().GetScene(), ResourcePath,
                                                       AssetLoadType::Builtin);
    return prefab ? prefab.Instantiate(parent) : nullptr;
}

GondolaArm* GondolaArm::Instantiate(engine::Scene& scene) {
    auto prefab = OrvoResourceCommon::Load<GondolaArm>(scene, ResourcePath, AssetLoadType::Builtin);
    return prefab ? prefab.Instantiate(scene) : nullptr;
}

void GondolaArm::Reflect(engine::FieldVisitor& visitor) {
    visitor.Reference("_scalingMotionOrigin", _scalingMotionOrigin, {.required = true});
    visitor.Reference("_rigidbodyForJoint", _rigidbodyForJoint, {.required = true});
}

void GondolaArm::PlayExtendMotion(float duration) {
    // In-cubic starts slowly: at half the duration the scale is 0.5 cubed, 0.125.
    engine::Tweens::LocalScaleAxis(*_scalingMotionOrigin, engine::Axis::Y, 1.0f, duration)
        .From(0.0f)
        .SetEase(engine::Ease::InCubic);
}

void GondolaArm::PlayShrinkMotion(float duration) {
    // Out-cubic starts fast: from full scale, only 0.125 is left at half the duration.
    engine::Tweens::LocalScaleAxis(*_scalingMotionOrigin, engine::Axis::Y, 0.0f, duration)
        .SetEase(engine::Ease::OutCubic);
}
