#include "engine/physics/BodyShape.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <glm/common.hpp>
#include <numbers>

#include "engine/physics/BulletConvert.h"

namespace engine {
namespace {
// Bullet's primitives misbehave at zero size; a collider scaled to nothing keeps this much of a shape
// for collisions while its mass share stays zero.
constexpr float MinExtent = 1e-4f;
constexpr float DefaultMargin = 0.04f;
// Keeps a body whose colliders have no extent (a point mass) turnable by joints instead of locking it.
constexpr float MinInertiaPerKg = 1e-4f;

float SphereRadius(const ColliderDesc& c) {
    const glm::vec3 s = glm::abs(c.scale);
    return std::abs(c.radius) * std::max({s.x, s.y, s.z});
}

glm::vec3 BoxSize(const ColliderDesc& c) {
    return glm::abs(c.size * c.scale);
}

float Volume(const ColliderDesc& c) {
    if (c.shape == ColliderShape::Sphere) {
        const float r = SphereRadius(c);
        return 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
    }
    const glm::vec3 size = BoxSize(c);
    return size.x * size.y * size.z;
}

std::vector<btScalar> MassShares(const std::vector<ColliderDesc>& colliders) {
    std::vector<btScalar> shares;
    float total = 0.0f;
    for (const ColliderDesc& c : colliders) {
        shares.push_back(Volume(c));
        total += shares.back();
    }
    for (btScalar& share : shares) {
        // With no volume at all every collider weighs the same.
        share = total > 0.0f ? share / total : 1.0f / static_cast<float>(shares.size());
    }
    return shares;
}
}  // namespace

BodyShape::BodyShape(const std::vector<ColliderDesc>& colliders)
    : _compound(std::make_unique<btCompoundShape>(true, static_cast<int>(colliders.size()))),
      _inertiaPerKg(1.0f / 6.0f, 1.0f / 6.0f, 1.0f / 6.0f) {
    for (const ColliderDesc& collider : colliders) AddChild(collider);
    // Without colliders the body is a unit cube at its origin, as far as mass goes.
    if (!colliders.empty()) MoveToPrincipalFrame(MassShares(colliders));
    _principalInverse = _principal.inverse();
}

BodyShape::~BodyShape() = default;

void BodyShape::AddChild(const ColliderDesc& collider) {
    std::unique_ptr<btCollisionShape> shape;
    if (collider.shape == ColliderShape::Sphere) {
        shape = std::make_unique<btSphereShape>(std::max(SphereRadius(collider), MinExtent));
    } else {
        const glm::vec3 half = glm::max(BoxSize(collider) * 0.5f, glm::vec3(MinExtent));
        auto box = std::make_unique<btBoxShape>(ToBullet(half));
        // The margin lies inside the box; it must not be thicker than the box.
        box->setMargin(std::min(DefaultMargin, std::min({half.x, half.y, half.z})));
        shape = std::move(box);
    }
    _compound->addChildShape(btTransform(ToBullet(collider.rotation), ToBullet(collider.position)),
                             shape.get());
    _children.push_back(std::move(shape));
}

void BodyShape::MoveToPrincipalFrame(const std::vector<btScalar>& massShares) {
    btVector3 inertia;
    _compound->calculatePrincipalAxisTransform(massShares.data(), _principal, inertia);
    for (int i = 0; i < 3; ++i) inertia[i] = std::max(inertia[i], btScalar(MinInertiaPerKg));
    _inertiaPerKg = inertia;
    const btTransform toPrincipal = _principal.inverse();
    const int count = _compound->getNumChildShapes();
    for (int i = 0; i < count; ++i) {
        _compound->updateChildTransform(i, toPrincipal * _compound->getChildTransform(i), i + 1 == count);
    }
}

}  // namespace engine
