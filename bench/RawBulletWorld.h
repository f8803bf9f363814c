#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <memory>
#include <numbers>
#include <vector>

#include "PhysicsSnapshot.h"
#include "engine/core/Time.h"

// A snapshot built straight into Bullet's own objects (btDiscreteDynamicsWorld, btRigidBody,
// btCompoundShape, btHingeConstraint) and stepped with Bullet's own calls: no engine code between
// the replay and Bullet. It makes of the snapshot the very bodies and hinges the engine's physics
// makes, and steps them the way it does, so both end each step on the same poses; only the engine's
// handles, bookkeeping and conversions are missing, which is what the replay leaves out on purpose.
class RawBulletWorld {
public:
    static constexpr float FixedTimeStep = engine::Time::FixedDeltaTime;  // as the game steps

    explicit RawBulletWorld(const PhysicsSnapshot& snapshot)
        : _snapshot(snapshot),
          _configuration(SmallPools()),
          _dispatcher(&_configuration),
          _world(&_dispatcher, &_broadphase, &_solver, &_configuration) {
        _world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        _world.setInternalTickCallback(&RawBulletWorld::BeforeSolve, this, true);
        _bodies.reserve(snapshot.bodies.size());
        for (const PhysicsSnapshot::Body& body : snapshot.bodies) AddBody(body);
        for (const PhysicsSnapshot::Hinge& hinge : snapshot.hinges) AddHinge(hinge);
    }

    ~RawBulletWorld() {
        for (Hinge& hinge : _hinges) _world.removeConstraint(hinge.constraint.get());
        for (Body& body : _bodies) _world.removeRigidBody(body.rigid.get());
    }

    RawBulletWorld(const RawBulletWorld&) = delete;
    RawBulletWorld& operator=(const RawBulletWorld&) = delete;

    // One fixed step with the wheel turned `degrees` about its Z axis from where it stood in the
    // snapshot, carrying its arms.
    void Step(float degrees) {
        if (_snapshot.wheel >= 0) {
            const engine::Pose& rest = _snapshot.wheelRest;
            const glm::quat turn = rest.rotation * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
            MoveKinematic(_bodies[_snapshot.wheel], rest.position, turn);
            for (const PhysicsSnapshot::Arm& arm : _snapshot.arms)
                MoveKinematic(_bodies[arm.body], rest.position + turn * arm.offset, turn * arm.rotation);
        }
        for (Body& body : _bodies) body.stepStart = body.rigid->getWorldTransform();
        for (const Hinge& hinge : _hinges) ApplySwingDamping(hinge);
        // A maximum of 0 substeps: exactly one Bullet step of the fixed step.
        _world.stepSimulation(FixedTimeStep, 0);
        for (Body& body : _bodies) {
            if (!body.kinematic) continue;
            body.rigid->setWorldTransform(body.target.transform);
            body.rigid->setInterpolationWorldTransform(body.target.transform);
        }
    }

    std::size_t BodyCount() const { return static_cast<std::size_t>(_world.getNumCollisionObjects()); }
    std::size_t HingeCount() const { return static_cast<std::size_t>(_world.getNumConstraints()); }

    // Where body `index` of the snapshot has its own origin, and how it is turned.
    engine::Pose PoseOf(std::size_t index) const {
        const Body& body = _bodies[index];
        const btTransform origin = body.rigid->getWorldTransform() * body.principal.inverse();
        const btQuaternion q = origin.getRotation();
        return {{origin.getOrigin().x(), origin.getOrigin().y(), origin.getOrigin().z()},
                glm::quat(q.w(), q.x(), q.y(), q.z())};
    }

private:
    // The pose Bullet reads a kinematic body's target from at the start of a step.
    struct Target : btMotionState {
        btTransform transform;
        void getWorldTransform(btTransform& out) const override { out = transform; }
        void setWorldTransform(const btTransform& in) override { transform = in; }
    };
    struct Body {
        std::vector<std::unique_ptr<btCollisionShape>> children;
        std::unique_ptr<btCompoundShape> compound;
        btTransform principal = btTransform::getIdentity();  // centre-of-mass frame in the body's frame
        btVector3 inertiaPerKg{1.0f / 6.0f, 1.0f / 6.0f, 1.0f / 6.0f};
        Target target;
        std::unique_ptr<btRigidBody> rigid;
        bool kinematic = false;
        btTransform stepStart;
    };
    struct Hinge {
        int body;
        btTransform frameInBody;  // in the body's own frame; Z is the axis
        btScalar swingDamping;
        std::unique_ptr<btHingeConstraint> constraint;
    };

    static btVector3 ToBullet(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
    static btQuaternion ToBullet(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
    static btTransform ToBullet(const engine::Pose& pose) {
        return btTransform(ToBullet(pose.rotation), ToBullet(pose.position));
    }

    static btDefaultCollisionConstructionInfo SmallPools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }

    static void BeforeSolve(btDynamicsWorld* world, btScalar) {
        // Bullet has put kinematic bodies on their targets and taken their velocities from the move;
        // the solver sees them where the step began, so what hangs on them keeps in step.
        auto* self = static_cast<RawBulletWorld*>(world->getWorldUserInfo());
        for (Body& body : self->_bodies)
            if (body.kinematic) body.rigid->setWorldTransform(body.stepStart);
    }

    static void MoveKinematic(Body& body, const glm::vec3& position, const glm::quat& rotation) {
        body.target.transform = btTransform(ToBullet(rotation), ToBullet(position)) * body.principal;
    }

    static void BuildShape(Body& body, const std::vector<engine::ColliderDesc>& colliders) {
        constexpr float MinExtent = 1e-4f, DefaultMargin = 0.04f, MinInertiaPerKg = 1e-4f;
        body.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(colliders.size()));
        std::vector<btScalar> shares;
        float total = 0.0f;
        for (const engine::ColliderDesc& c : colliders) {
            const glm::vec3 scale = glm::abs(c.scale);
            std::unique_ptr<btCollisionShape> shape;
            if (c.shape == engine::ColliderShape::Sphere) {
                const float radius = std::abs(c.radius) * std::max({scale.x, scale.y, scale.z});
                shares.push_back(4.0f / 3.0f * std::numbers::pi_v<float> * radius * radius * radius);
                shape = std::make_unique<btSphereShape>(std::max(radius, MinExtent));
            } else {
                const glm::vec3 size = glm::abs(c.size * c.scale);
                shares.push_back(size.x * size.y * size.z);
                const glm::vec3 half = glm::max(size * 0.5f, glm::vec3(MinExtent));
                auto box = std::make_unique<btBoxShape>(ToBullet(half));
                box->setMargin(std::min(DefaultMargin, std::min({half.x, half.y, half.z})));
                shape = std::move(box);
            }
            total += shares.back();
            body.compound->addChildShape(btTransform(ToBullet(c.rotation), ToBullet(c.position)),
                                         shape.get());
            body.children.push_back(std::move(shape));
        }
        if (colliders.empty()) return;
        for (btScalar& share : shares)
            share = total > 0.0f ? share / total : 1.0f / static_cast<float>(shares.size());
        btVector3 inertia;
        body.compound->calculatePrincipalAxisTransform(shares.data(), body.principal, inertia);
        for (int i = 0; i < 3; ++i) inertia[i] = std::max(inertia[i], btScalar(MinInertiaPerKg));
        body.inertiaPerKg = inertia;
        const btTransform toPrincipal = body.principal.inverse();
        const int count = body.compound->getNumChildShapes();
        for (int i = 0; i < count; ++i)
            body.compound->updateChildTransform(i, toPrincipal * body.compound->getChildTransform(i),
                                                i + 1 == count);
    }

    void AddBody(const PhysicsSnapshot::Body& recorded) {
        const engine::BodyDesc& desc = recorded.desc;
        Body& body = _bodies.emplace_back();
        BuildShape(body, desc.colliders);
        body.kinematic = desc.type == engine::BodyType::Kinematic;
        body.target.transform = ToBullet(desc.pose) * body.principal;
        const btVector3 inertia = body.inertiaPerKg * desc.mass;
        btRigidBody::btRigidBodyConstructionInfo info(desc.mass, &body.target, body.compound.get(), inertia);
        body.rigid = std::make_unique<btRigidBody>(info);
        btRigidBody& rigid = *body.rigid;
        rigid.setDamping(desc.linearDamping, desc.angularDamping);
        rigid.setActivationState(DISABLE_DEACTIVATION);
        int flags = rigid.getCollisionFlags();
        if (body.kinematic) {
            rigid.setMassProps(0.0f, btVector3(0, 0, 0));
            flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        } else {
            rigid.setMassProps(desc.mass, inertia);
            flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        rigid.setCollisionFlags(flags);
        rigid.updateInertiaTensor();
        _world.addRigidBody(&rigid, desc.filter.group, desc.filter.mask);
        if (!body.kinematic) {
            rigid.setLinearVelocity(ToBullet(recorded.linearVelocity));
            rigid.setAngularVelocity(ToBullet(recorded.angularVelocity));
        }
    }

    // Joined as the two bodies stand: that relative orientation is the hinge's zero angle.
    void AddHinge(const PhysicsSnapshot::Hinge& recorded) {
        const engine::HingeDesc& desc = recorded.desc;
        Body& body = _bodies[recorded.body];
        Body& connected = _bodies[recorded.connected];
        const glm::quat toAxis = glm::rotation(glm::vec3(0.0f, 0.0f, 1.0f), glm::normalize(desc.axis));
        Hinge& hinge =
            _hinges.emplace_back(Hinge{recorded.body, btTransform(ToBullet(toAxis), ToBullet(desc.anchor)),
                                       btClamped(desc.swingDamping, 0.0f, 1.0f), nullptr});
        const glm::quat relative =
            glm::inverse(PoseOf(recorded.connected).rotation) * PoseOf(recorded.body).rotation;
        const btTransform frameInConnected(ToBullet(relative) * hinge.frameInBody.getRotation(),
                                           ToBullet(desc.connectedAnchor));
        // Bullet's frames are relative to each body's centre of mass.
        const btTransform frameA = body.principal.inverse() * hinge.frameInBody;
        const btTransform frameB = connected.principal.inverse() * frameInConnected;
        hinge.constraint = std::make_unique<btHingeConstraint>(*body.rigid, *connected.rigid, frameA, frameB);
        if (desc.limits)
            hinge.constraint->setLimit(glm::radians(desc.limits->minDegrees),
                                       glm::radians(desc.limits->maxDegrees));
        _world.addConstraint(hinge.constraint.get(), true);
    }

    // Takes the swing damping out of the body's spin about the hinge axis, keeping its pivot's
    // velocity; the game damps its gondolas' swing this way before each step.
    void ApplySwingDamping(const Hinge& hinge) {
        Body& body = _bodies[hinge.body];
        if (hinge.swingDamping <= 0.0f || body.kinematic) return;
        btRigidBody& rigid = *body.rigid;
        const btTransform frame = rigid.getWorldTransform() * body.principal.inverse() * hinge.frameInBody;
        const btVector3 pivot = frame.getOrigin();
        const btVector3 axis = frame.getBasis().getColumn(2);
        const btVector3 center = rigid.getCenterOfMassPosition();
        const btVector3 pivotVelocity = rigid.getVelocityInLocalPoint(pivot - center);
        const btScalar keep = btPow(btScalar(1) - hinge.swingDamping, FixedTimeStep);
        const btVector3 spin = rigid.getAngularVelocity();
        const btVector3 damped = spin - (1 - keep) * spin.dot(axis) * axis;
        rigid.setAngularVelocity(damped);
        rigid.setLinearVelocity(pivotVelocity + damped.cross(center - pivot));
    }

    const PhysicsSnapshot& _snapshot;
    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher;
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world;
    // Reserved up front: Bullet holds pointers into them.
    std::vector<Body> _bodies;
    std::vector<Hinge> _hinges;
};
