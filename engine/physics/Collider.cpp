#include "engine/physics/Collider.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"

namespace engine {

void Collider::OnEnable() {
    _attached = Object().GetComponentInParent<RigidBody>();
    if (RigidBody* body = _attached.Get()) body->MarkCollidersDirty();
}

void Collider::OnDisable() {
    if (RigidBody* body = _attached.Get()) body->MarkCollidersDirty();
    _attached = nullptr;
}

void Collider::NoteShapeChange() {
    if (RigidBody* body = _attached.Get()) body->MarkCollidersDirty();
}

ColliderDesc Collider::Describe(const Transform& body) const {
    // Composed from local placements only, not from world matrices, so a body moving through the
    // world reads exactly the same description every step and is not rebuilt for rounding noise.
    glm::mat4 toBody(1.0f);
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 scale(1.0f);
    for (const Transform* t = &GetTransform(); t && t != &body; t = t->Parent()) {
        toBody = glm::translate(glm::mat4(1.0f), t->LocalPosition()) * glm::toMat4(t->LocalRotation()) *
                 glm::scale(glm::mat4(1.0f), t->LocalScale()) * toBody;
        rotation = t->LocalRotation() * rotation;
        scale *= t->LocalScale();
    }
    const glm::vec3 bodyScale = body.LossyScale();
    ColliderDesc desc = Shape();
    desc.position = bodyScale * glm::vec3(toBody * glm::vec4(_center, 1.0f));
    desc.rotation = rotation;
    desc.scale = bodyScale * scale;
    return desc;
}

}  // namespace engine
