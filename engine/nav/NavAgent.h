#pragma once

#include <glm/vec3.hpp>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavAgentHandle.h"
#include "engine/nav/NavAgentParams.h"

namespace engine {

class NavCrowd;
class NavSystem;

// A walker on the scene's navigation mesh. It joins the crowd of its scene's NavSystem at its
// object's world position the first time it is needed (a SetDestination, a Warp, or the next
// LateFrame), so a creator may place the object right after making it. From then on the crowd
// moves it: after each crowd update its position is written to the object. Moving the object from
// outside places the agent there (keeping its destination). Disabling or destroying the object
// takes it out of the crowd.
//
// Radius and height are in the object's local units and are scaled by its transform when it joins.
//
// Without a mesh (no NavSystem in the scene, or one that has not been built yet) the agent waits
// off the mesh: it does not move, Velocity is zero, a destination it was given is kept and counts
// as pending, RemainingDistance is infinite. It joins as soon as a mesh exists. A scene without a
// NavSystem therefore leaves agents inert for good; IsOnNavMesh tells.
class NavAgent : public Component {
public:
    float Speed() const { return _params.speed; }
    void SetSpeed(float unitsPerSecond);
    float Acceleration() const { return _params.acceleration; }
    void SetAcceleration(float unitsPerSecondSquared);
    // Degrees per second at which the agent turns its object toward its motion; 0 leaves the
    // object's rotation to others.
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond; }
    float Radius() const { return _params.radius; }
    float Height() const { return _params.height; }

    // Starts walking to the walkable point nearest to `point`. Every call plans a new route, also
    // for the point already set: compare with Destination() first when calling every frame.
    // False when a mesh exists but has no walkable point.
    bool SetDestination(glm::vec3 point);
    // The point last given to SetDestination, as given; none before the first and after a Warp.
    std::optional<glm::vec3> Destination() const { return _destination; }
    // True from SetDestination until the route is planned, and while waiting off the mesh.
    bool PathPending() const;
    // Units along the route still to walk; 0 with no destination; infinite off the mesh.
    float RemainingDistance() const;
    // Units per second.
    glm::vec3 Velocity() const;
    bool IsOnNavMesh() const;
    // Puts the agent (and its object) on the walkable point nearest to `position`, at rest and
    // without a destination. False when it could not join a mesh.
    bool Warp(glm::vec3 position);
    // The crowd's handle; a gone handle while off the mesh.
    NavAgentHandle Handle() const { return _handle; }

    void Reflect(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavSystem;

    NavSystem* System();
    NavCrowd* JoinedCrowd() const;
    // Both called by the NavSystem only.
    bool Join(NavCrowd& crowd);
    void Leave(NavCrowd* crowd);
    void FollowOutsideMove(NavCrowd& crowd);
    void WriteToObject(const NavCrowd& crowd, float dt);
    NavAgentParams ScaledParams() const;

    NavAgentParams _params;
    float _angularSpeed = 0.0f;
    Ref<NavSystem> _system;
    int _systemIndex = -1;  // place in the system's agent list while registered
    NavAgentHandle _handle;
    std::optional<glm::vec3> _destination;
    glm::vec3 _writtenPosition{0.0f};  // where the crowd last put the object, world space
};

}  // namespace engine
