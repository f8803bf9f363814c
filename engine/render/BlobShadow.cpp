/*
 * Turns an object's height above a set ground level into a flat shadow's centre, diameter, opacity
 * and softness. Enabling a component adds it to a list held by its world and disabling takes it
 * out through the same stored place.
 */
#include "engine/render/BlobShadow.h"

#include <algorithm>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {
ComponentList<BlobShadow>& CastingList(World& world) {
    return world.Registry<ComponentList<BlobShadow>>();
}
}  // namespace

std::optional<ShadowDrop> BlobShadow::Drop() const {
    const Transform& transform = GetTransform();
    const glm::vec3 position = transform.Position();
    const float height = position.y - _groundHeight;
    // Down to half a unit below the ground still casts; a fade height of 0 lifts the upper limit.
    if (height < -0.5f || (_fadeHeight > 0.0f && height >= _fadeHeight)) return std::nullopt;
    // Without the clamp, an object slightly under the ground would get a negative rise and so too
    // strong a shadow.
    const float rise = _fadeHeight > 0.0f ? std::clamp(height / _fadeHeight, 0.0f, 1.0f) : 0.0f;
    ShadowDrop drop;
    drop.center = {position.x, _groundHeight, position.z};
    // With default fields and unit scale, a height of 3 gives rise 0.5, diameter 1.25 and opacity
    // 0.15. A mirrored object's negative x scale still gives a positive diameter.
    drop.diameter = _size * std::abs(transform.LossyScale().x) * (1.0f + _spread * rise);
    drop.opacity = _opacity * (1.0f - rise);
    drop.softness = _softness;
    return drop;
}

void BlobShadow::Reflect(FieldVisitor& visitor) {
    visitor.Field("size", _size, {.min = 0, .unit = "local units"});
    visitor.Field("opacity", _opacity, {.min = 0, .max = 1});
    visitor.Field("softness", _softness, {.min = 0.01, .max = 1});
    visitor.Field("fadeHeight", _fadeHeight, {.min = 0, .unit = "units"});
    visitor.Field("spread", _spread, {.min = 0});
    visitor.Field("groundHeight", _groundHeight, {.unit = "units"});
}

void BlobShadow::OnEnable() {
    CastingList(GetWorld()).Add(*this, _casting);
}

void BlobShadow::OnDisable() {
    CastingList(GetWorld()).Remove(_casting);
}

const std::vector<BlobShadow*>& BlobShadow::Casting(World& world) {
    return CastingList(world).Items();
}

}  // namespace engine
