/*
 * Exposes centre and edge lengths to a visitor, which may write them, so each visit bumps the
 * shape stamp; Shape returns the size unscaled.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/assets/FieldVisitor.h"

namespace engine {

void BoxCollider::Reflect(FieldVisitor& visitor) {
    visitor.Field("center", _center);
    visitor.Field("size", _size);
    if (_size.x < 0 || _size.y < 0 || _size.z < 0) visitor.Invalid("size", "edge lengths must be >= 0");
    NoteShapeChange();
}

ColliderDesc BoxCollider::Shape() const {
    return {.shape = ColliderShape::Box, .size = _size};
}

}  // namespace engine
