#pragma once

#include <vector>

#include "engine/physics/ColliderDesc.h"
#include "engine/physics/Pose.h"

namespace engine {

enum class BodyType {
    Dynamic,  // moved by gravity, velocities and joints
    Kinematic,  // moved only by MoveKinematic or SetPose; pushes dynamic bodies, never pushed back
};

// Two bodies collide only when each one's group is in the other's mask.
struct CollisionFilter {
    int group = 1;
    int mask = -1;
};

struct BodyDesc {
    BodyType type = BodyType::Dynamic;
    Pose pose;
    float mass = 1.0f;  // kg, > 0; kept but unused while kinematic
    float linearDamping = 0.0f;  // fraction of the velocity lost per second, 0..1
    float angularDamping = 0.05f;  // fraction of the spin lost per second, 0..1
    std::vector<ColliderDesc> colliders;
    CollisionFilter filter;
};

}  // namespace engine
