#pragma once

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <memory>
#include <vector>

#include "engine/physics/BodyDesc.h"
#include "engine/physics/BodyMotionState.h"
#include "engine/physics/BodyShape.h"

class btDiscreteDynamicsWorld;

namespace engine {

// One rigid body in a Bullet world: adds itself on construction and removes itself on destruction, so
// the world must outlive it. Poses it takes and gives are of the body's own origin; Bullet's transform
// is the centre-of-mass frame, `Principal` away from that origin.
class PhysicsBody {
public:
    PhysicsBody(btDiscreteDynamicsWorld& world, const BodyDesc& desc);
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    btRigidBody& Rigid() { return *_rigid; }
    const btRigidBody& Rigid() const { return *_rigid; }
    const btTransform& Principal() const { return _shape->Principal(); }
    const btTransform& PrincipalInverse() const { return _shape->PrincipalInverse(); }
    bool IsKinematic() const { return _type == BodyType::Kinematic; }
    float Mass() const { return _mass; }
    const std::vector<ColliderDesc>& Colliders() const { return _colliders; }

    Pose GetPose() const;
    // Worked out only when asked for: most steps are never drawn between.
    Pose PreviousPose() const;

    // Around one Bullet step. Bullet puts a kinematic body on its target before solving, a step ahead
    // of everything else, and a hinged body would settle one step ahead of it. So the solver gets the
    // kinematic body at its start pose, moving at the velocity Bullet derived, and it lands on its
    // target only once the step is done.
    void BeginStep();
    void RewindKinematic();
    void FinishKinematicMove();
    // Places the body at once, with no motion in between: also the pose interpolation starts from.
    void Teleport(const Pose& pose);
    // The pose a kinematic body reaches at the end of the next step, moving there.
    void MoveKinematic(const Pose& pose);
    // Centre-of-mass transform a kinematic body is headed for in the next step; the current one otherwise.
    btTransform TargetTransform() const;

    void SetColliders(std::vector<ColliderDesc> colliders);
    void SetMass(float mass);
    void SetType(BodyType type);
    void SetFilter(const CollisionFilter& filter);

private:
    void ApplyMassAndType();
    void RemoveFromWorld();
    void AddToWorld();

    btDiscreteDynamicsWorld& _world;
    BodyType _type;
    float _mass;
    CollisionFilter _filter;
    std::vector<ColliderDesc> _colliders;
    std::unique_ptr<BodyShape> _shape;
    BodyMotionState _motionState;
    std::unique_ptr<btRigidBody> _rigid;
    // The pose before the last step: `_previousPose` after a teleport, else the step's start.
    Pose _previousPose;
    bool _previousIsStepStart = false;
    btTransform _stepStart;  // centre-of-mass transform when the current step began
    btTransform _stepStartToOrigin;  // the principal inverse then
};

}  // namespace engine
