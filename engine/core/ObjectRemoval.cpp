/*
 * Tells whether a removal reaches an object by walking up its parents.
 */
#include "engine/core/ObjectRemoval.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

bool ObjectRemoval::Takes(const SceneObject& candidate) const {
    if (!object) return false;
    if (&candidate == object) return !childrenOnly;
    // A grandchild matches on the second step up.
    for (const Transform* up = candidate.GetTransform().Parent(); up; up = up->Parent())
        if (&up->Object() == object) return true;
    return false;
}

}  // namespace engine
