#pragma once

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// A station beside a field's route: it shows one of two figures and, once its field is prepared,
// an anchor standing on the route at the spot nearest to it, turned away from the camera.
class ProfitPoint : public engine::Component {
public:
    static constexpr const char* AnchorTemplatePath = "Prefabs/Profit Point Anchor";

    glm::vec3 ReceiveBoxPosition() const { return _receiveBoxPosition->Position(); }
    void PutAnchorOn(glm::vec3 position);
    void DOPunchScaleAnchor();
    engine::SceneObject* Anchor() const { return _anchor.Get(); }

    // Throws std::logic_error (an invalid operation) for a figure variant outside the three known.
    void Start() override;
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<engine::Transform> _receiveBoxPosition;
    engine::Ref<engine::Animator> _humanRealistic;
    engine::Ref<engine::Animator> _humanStickman;
    engine::Ref<engine::SceneObject> _anchor;
};
