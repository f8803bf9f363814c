/*
 * Exposes a sphere's centre and radius as fields, notes a shape change after visiting them, and
 * describes the sphere in local units.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/assets/FieldVisitor.h"

namespace engine {

void SphereCollider::Reflect(FieldVisitor& visitor) {
    visitor.Field("center", _center);
    visitor.Field("radius", _radius, {.min = 0, .unit = "units"});
    NoteShapeChange();
}

ColliderDesc SphereCollider::Shape() const {
    return {.shape = ColliderShape::Sphere, .radius = _radius};
}

}  // namespace engine
