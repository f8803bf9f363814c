#pragma once

#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <memory>
#include <vector>

#include "engine/physics/ColliderDesc.h"

namespace engine {

// The collision shape of one body, built from its colliders. Bullet takes a body's transform to be its
// centre of mass on principal axes, so the compound is laid out in that frame; `Principal` says where
// that frame sits in the body's own frame.
class BodyShape {
public:
    explicit BodyShape(const std::vector<ColliderDesc>& colliders);
    ~BodyShape();
    BodyShape(const BodyShape&) = delete;
    BodyShape& operator=(const BodyShape&) = delete;

    btCompoundShape* Compound() { return _compound.get(); }
    // The centre-of-mass frame expressed in the body's own frame.
    const btTransform& Principal() const { return _principal; }
    // Its inverse, worked out once: the body's own frame expressed in the centre-of-mass frame.
    const btTransform& PrincipalInverse() const { return _principalInverse; }
    // Principal moments of inertia of the body at `mass`, in kg m^2.
    btVector3 Inertia(float mass) const { return _inertiaPerKg * mass; }

private:
    void AddChild(const ColliderDesc& collider);
    void MoveToPrincipalFrame(const std::vector<btScalar>& massShares);

    std::vector<std::unique_ptr<btCollisionShape>> _children;
    std::unique_ptr<btCompoundShape> _compound;
    btTransform _principal = btTransform::getIdentity();
    btTransform _principalInverse = btTransform::getIdentity();
    btVector3 _inertiaPerKg;
};

}  // namespace engine
