/*
 * Derives a ground shadow from an object's height and keeps a list of enabled casters in each
 * World's registry. Each caster stores its index in that list, so OnDisable can remove it without
 * a search.
 */
#include "engine/render/BlobShadow.h"

#include <algorithm>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {
struct CastingShadows {
    std::vector<BlobShadow*> list;
};

std::vector<BlobShadow*>& CastingList(World& world) {
    return world.Registry<CastingShadows>().list;
}
}  // namespace

std::optional<ShadowDrop> BlobShadow::Drop() const {
    const Transform& transform = GetTransform();
    const glm::vec3 position = transform.Position();
    const float height = position.y - _groundHeight;
    // Up to half a unit below the ground still casts, with rise clamped to 0. A _fadeHeight of 0
    // turns off both the height limit and the fading.
    if (height < -0.5f || (_fadeHeight > 0.0f && height >= _fadeHeight)) return std::nullopt;
    const float rise = _fadeHeight > 0.0f ? std::clamp(height / _fadeHeight, 0.0f, 1.0f) : 0.0f;
    ShadowDrop drop;
    drop.center = {position.x, _groundHeight, position.z};
    // With the default fields at scale 1 and height 3, rise is 3 / 6 = 0.5, so the diameter is
    // 1.25 and the opacity 0.15.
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
    std::vector<BlobShadow*>& casting = CastingList(GetWorld());
    _castingIndex = casting.size();
    casting.push_back(this);
}

void BlobShadow::OnDisable() {
    std::vector<BlobShadow*>& casting = CastingList(GetWorld());
    // A caster that is not in the list, as on a repeated disable, leaves it untouched.
    if (_castingIndex >= casting.size() || casting[_castingIndex] != this) return;
    // The last caster fills the gap and must learn its new index, or its own removal would miss.
    casting[_castingIndex] = casting.back();
    casting[_castingIndex]->_castingIndex = _castingIndex;
    casting.pop_back();
}

const std::vector<BlobShadow*>& BlobShadow::Casting(World& world) {
    return CastingList(world);
}

}  // namespace engine
