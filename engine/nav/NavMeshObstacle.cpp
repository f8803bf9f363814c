/*
 * Turns a box given in an object's local space into a world-space obstacle for the mesh build, and
 * reports edges of zero or less as invalid.
 */
#include "engine/nav/NavMeshObstacle.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshBuilder.h"

namespace engine {

void NavMeshObstacle::AddTo(NavMeshBuilder& builder) const {
    const Transform& transform = GetTransform();
    // Scale multiplies the edges before rotation applies: size (1, 2, 1) at scale (2, 1, 3) gives
    // a (2, 2, 3) box.
    builder.AddObstacle(
        {transform.TransformPoint(_center), _size * transform.LossyScale(), transform.Rotation()});
}

void NavMeshObstacle::Reflect(FieldVisitor& visitor) {
    visitor.Field("size", _size, {.unit = "local units"});
    visitor.Field("center", _center, {.unit = "local units"});
    visitor.Field("includeWhileInactive", _includeWhileInactive);
    if (_size.x <= 0.0f || _size.y <= 0.0f || _size.z <= 0.0f)
        visitor.Invalid("size", "every edge must be longer than 0");
}

}  // namespace engine
