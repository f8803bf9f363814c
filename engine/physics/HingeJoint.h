#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/HingeDesc.h"
#include "engine/physics/PhysicsIds.h"

namespace engine {

class PhysicsSystem;
class RigidBody;

// Hinges the RigidBody on its object to a connected body: the two anchors are kept together and the
// body turns only about the axis. Without a connected body it holds nothing. Made when its object
// wakes, destroyed with it; if the connected body goes, the joint is left unconnected.
class HingeJoint : public Component {
public:
    struct Settings {
        glm::vec3 anchor{0.0f};  // on this object, in its local units
        glm::vec3 connectedAnchor{0.0f};  // on the connected body's object, in its local units
        glm::vec3 axis{0.0f, 0.0f, 1.0f};  // in this object's axes
        bool useLimits = false;
        HingeLimits limits;  // degrees from the relative turn the two had when joined
        // Fraction of the swing about the axis lost per second, 0..1: a hanging body settles with it.
        float swingDamping = 0.0f;
    };

    HingeJoint() = default;
    explicit HingeJoint(const Settings& settings) : _settings(settings) {}
    ~HingeJoint() override;

    void Reflect(FieldVisitor& visitor) override;
    void Awake() override;
    void OnDestroy() override;

    const Settings& GetSettings() const { return _settings; }
    RigidBody* ConnectedBody() const { return _connectedBody.Get(); }
    // Joins to `body` as the two stand now; null leaves the joint holding nothing. The hinged body
    // starts the next step at the velocity of its pivot on `body`, so it is carried, not yanked.
    void SetConnectedBody(RigidBody* body);
    glm::vec3 ConnectedAnchor() const { return _settings.connectedAnchor; }
    // Joins again at the new anchor when connected.
    void SetConnectedAnchor(glm::vec3 anchor);
    // A connected body is set and the physics joint holds.
    bool IsConnected() const;
    // Degrees about the axis from the relative turn at joining; 0 while not connected.
    float AngleDegrees() const;
    HingeId Id() const { return _id; }

private:
    bool EnsureHinge();
    void Connect();
    void Release();

    Settings _settings;
    Ref<RigidBody> _connectedBody;
    Ref<PhysicsSystem> _system;
    HingeId _id;
};

}  // namespace engine
