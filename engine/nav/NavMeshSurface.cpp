/*
 * Adds an object's walkable rectangle or solid box to the mesh build in world space. The centre
 * goes through the whole transform, while the size takes only the scale.
 */
#include "engine/nav/NavMeshSurface.h"

#include <array>
#include <string_view>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshBuilder.h"

namespace engine {
namespace {
// In the order of the NavSurfaceShape values.
constexpr std::array<std::string_view, 2> ShapeNames = {"Plane", "Box"};
}  // namespace

void NavMeshSurface::AddTo(NavMeshBuilder& builder) const {
    const Transform& transform = GetTransform();
    const glm::vec3 center = transform.TransformPoint(_center);
    const glm::vec3 size = _size * transform.LossyScale();
    if (_shape == NavSurfaceShape::Plane) {
        builder.AddPlane(center, {size.x, size.z}, transform.Rotation());
    } else {
        builder.AddBox({center, size, transform.Rotation()});
    }
}

void NavMeshSurface::Reflect(FieldVisitor& visitor) {
    visitor.Enum("shape", _shape, ShapeNames);
    visitor.Field("size", _size, {.unit = "local units"});
    visitor.Field("center", _center, {.unit = "local units"});
    // A plane ignores y, so (10, 0, 10) is valid as a Plane but not as a Box.
    if (_size.x <= 0.0f || _size.z <= 0.0f || (_shape == NavSurfaceShape::Box && _size.y <= 0.0f))
        visitor.Invalid("size", "every edge the shape uses must be longer than 0");
}

}  // namespace engine
