#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/ColliderDesc.h"

namespace engine {

class RigidBody;

// A collision primitive of the nearest RigidBody at or above its object. Its size is in its object's
// local units: the transform's scale, and that of every object up to the body's, counts. Moving or
// scaling it at run time reshapes the body at the next step.
class Collider : public Component {
public:
    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 center) {
        _center = center;
        NoteShapeChange();
    }
    // The body this collider belongs to, found when it was enabled or when the body gathered it.
    RigidBody* AttachedRigidbody() const { return _attached.Get(); }

    void OnEnable() override;
    void OnDisable() override;

    // The collider in the unscaled frame of `body`'s object, which must be this object or above it.
    ColliderDesc Describe(const Transform& body) const;

protected:
    // The primitive in this object's local units, before its placement.
    virtual ColliderDesc Shape() const = 0;
    // Subclasses call this whenever a field that Shape or the centre reads may have changed: the body
    // gathers its shape again before its next step.
    void NoteShapeChange();

    glm::vec3 _center{0.0f};

private:
    friend class RigidBody;

    Ref<RigidBody> _attached;
};

}  // namespace engine
