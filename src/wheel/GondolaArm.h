#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"

// The link between a wheel and one gondola: a child of the wheel's transform pointing up from the hub
// at zero rotation, with a kinematic joint body at the rim end and a part that is scaled along the arm
// to extend or shrink it. The joint body is not under the scaled part, so a gondola never rides it.
namespace engine {
class Scene;
}

class GondolaArm : public engine::Component {
public:
    static constexpr const char* ResourcePath = "Prefabs/Gondola Arm";

    // A new arm from the template under `parent`; null when there is no template.
    static GondolaArm* Instantiate(engine::Transform* parent);
    // At the root of the scene.
    static GondolaArm* Instantiate(engine::Scene& scene);

    engine::RigidBody* RigidbodyForJoint() const { return _rigidbodyForJoint.Get(); }
    engine::Transform* ScalingMotionOrigin() const { return _scalingMotionOrigin.Get(); }

    void Reflect(engine::FieldVisitor& visitor) override;

    // The Y scale of the scaled part runs from 0, set at once, to 1 (in-cubic), in frame time.
    void PlayExtendMotion(float duration);
    // The Y scale runs from where it stands to 0 (out-cubic), in frame time.
    void PlayShrinkMotion(float duration);

private:
    engine::Ref<engine::Transform> _scalingMotionOrigin;
    engine::Ref<engine::RigidBody> _rigidbodyForJoint;
};
