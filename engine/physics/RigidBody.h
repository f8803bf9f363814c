#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/ColliderDesc.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/Pose.h"

namespace engine {

class Collider;
class PhysicsSystem;
class PhysicsWorld;

// A rigid body for its scene object, made in the current PhysicsSystem when the object first wakes and
// destroyed with it. Its shape is the enabled colliders on its object and on child objects down to the
// next RigidBody, placed and scaled by their transforms. The body's own frame is its object's world
// placement without scale.
//
// Dynamic bodies are simulated and write their pose to their object after every step. Kinematic bodies
// follow their object's world pose each step as moving bodies, so what is hinged to them is carried.
// Moving a dynamic body's object teleports the body. While its object is inactive a body is frozen.
// Without a PhysicsSystem there is no body and every call here does nothing.
class RigidBody : public Component {
public:
    struct Settings {
        float mass = 1.0f;  // kg
        float drag = 0.0f;  // fraction of the velocity lost per second, 0..1
        float angularDrag = 0.05f;  // fraction of the spin lost per second, 0..1
        bool isKinematic = false;
        // Drawn between its last two steps, so motion looks smooth at any frame rate.
        bool interpolate = false;
        int collisionGroup = 1;  // bits; two bodies collide when each one's group is in the other's mask
        int collisionMask = -1;
    };

    RigidBody() = default;
    explicit RigidBody(const Settings& settings) : _settings(settings) {}
    ~RigidBody() override;

    void Reflect(FieldVisitor& visitor) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Makes the body now if it has not been made yet; false when there is none to be had.
    bool EnsureBody();
    bool HasBody() const;
    BodyId Id() const { return _id; }
    // The system and world the body lives in; null without a body.
    PhysicsSystem* System() const { return HasBody() ? _system.Get() : nullptr; }
    PhysicsWorld* World() const;

    const Settings& GetSettings() const { return _settings; }
    float Mass() const { return _settings.mass; }
    void SetMass(float kilograms);
    void SetDamping(float drag, float angularDrag);
    bool IsKinematic() const { return _settings.isKinematic; }
    // A body turned kinematic stays where it is until its object moves; one turned dynamic keeps
    // the velocity its moves gave it.
    void SetKinematic(bool kinematic);
    bool Interpolates() const { return _settings.interpolate; }
    void SetInterpolation(bool interpolate) { _settings.interpolate = interpolate; }

    // Kinematic: the body turns to this world rotation through the next step, carrying what hangs on
    // it; its object shows the rotation once that step has run. Dynamic: the rotation is set at once.
    void MoveRotation(glm::quat worldRotation);
    glm::vec3 WorldCenterOfMass() const;
    glm::vec3 Velocity() const;  // m/s, at the centre of mass
    glm::vec3 AngularVelocity() const;  // rad/s
    void SetVelocity(glm::vec3 velocity);
    void SetAngularVelocity(glm::vec3 velocity);
    // An instant change of velocity regardless of mass; at a point off the centre of mass it spins too.
    void AddVelocityChangeAtPoint(glm::vec3 deltaV, glm::vec3 worldPoint);

    // Colliders call this when they join, leave or change shape; the shape is gathered again before
    // the next step.
    void MarkCollidersDirty() { _collidersDirty = true; }
    // Takes a move of its object made since the glue last placed it, now instead of at the next step.
    void SyncPoseFromObject();
    // A local vector of this object's (a joint anchor) in the body's unscaled frame.
    glm::vec3 ToBodyFrame(glm::vec3 localVector) const;

private:
    friend class PhysicsSystem;

    // The step phases PhysicsSystem runs; see its comment for their order.
    void NoteObjectMove();
    void RestoreTruePose();
    void PlaceIfNew();
    void ApplyCommandedRotation();
    void PrepareStep();
    void FinishStep();
    void ShowInterpolated(float alpha);

    Pose ObjectPose() const;
    void PlaceObject(const Pose& pose);
    void UpdateColliders();
    void DescribeColliders(std::vector<ColliderDesc>& out) const;
    // Whether what the description was made from still holds (see UpdateColliders).
    bool DescribedFromTheSame() const;
    void NoteDescribedFrom();
    void CollectColliders(const Transform& transform, bool isRoot);
    void ApplyType();
    void ApplySettings(const Settings& before);
    void Release();

    Settings _settings;
    Ref<PhysicsSystem> _system;
    BodyId _id;
    std::vector<Ref<Collider>> _colliders;
    std::vector<ColliderDesc> _appliedColliders;
    std::vector<ColliderDesc> _describedColliders;  // scratch of UpdateColliders
    // What the last description was made from besides the colliders, which say when they change:
    // the body's scale and the local stamps of the transforms between each collider taking part
    // and the body. Made again while _described is false.
    glm::vec3 _describedScale{0.0f};
    struct ChainLink {
        const Transform* transform;
        std::uint32_t stamp;
    };
    std::vector<ChainLink> _describedChains;
    bool _described = false;
    std::optional<glm::quat> _commandedRotation;
    Pose _placedPose;  // the object's world pose as the glue last left it
    bool _objectMoved = false;
    bool _showingInterpolation = false;
    bool _stepped = false;  // has taken part in a step since it was made
    bool _frozen = false;  // object inactive: held kinematic in place
    bool _collidersDirty = true;
};

}  // namespace engine
