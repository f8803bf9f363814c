#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "guests/GuestModel.h"

namespace engine {
class NavAgent;
class Scene;
class Transform;
}  // namespace engine

// One visible park visitor, steered by its owner (a queue or an exit task) through SetDestination
// and HasReachedDestination. It turns its body, never its root, smoothly toward its motion and
// tells the body whether it walks.
class Guest : public engine::Component {
public:
    // The visible body, a child object, set in the template.
    engine::Ref<GuestModel> model;

    // A new guest from one of the two looks, chosen with equal chance, under `parent`. Position and
    // scale are the caller's.
    // One of the looks, chosen at random; null when the copy cannot be made.
    static Guest* Instantiate(engine::Transform* parent);
    // At the root of the scene.
    static Guest* Instantiate(engine::Scene& scene);
    // For the Reflect of a component that makes guests: every look must load and build.
    static void RequireTemplatesIn(engine::FieldVisitor& visitor, const engine::Component& owner);

    // With noise, the target is shifted along world +X by this guest's own lateral offset. An
    // unchanged target (squared distance below 1e-10) leaves the route alone, so callers may call
    // this every frame.
    void SetDestination(glm::vec3 worldPosition, bool withNoise);
    // False while the route is being planned; else whether the rest of the route is at most
    // max(0.01, |destinationRadius|) world units.
    bool HasReachedDestination(float destinationRadius) const;

    // World units along +X, drawn once on creation; the same for the guest's whole life.
    float PositionXNoise() const { return _positionXNoise; }
    engine::NavAgent& Agent() const { return *_agent; }

    void Awake() override;
    void Update() override;
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    engine::NavAgent* _agent = nullptr;  // on this guest's own object, so it lives exactly as long
    float _positionXNoise = 0.0f;
};
