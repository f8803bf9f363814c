#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "wheel/GondolaArm.h"
#include "wheel/GondolaWeightConfig.h"

// A gondola: a body hinged to an arm of the wheel, swinging under physics. It carries a colour, a
// count of riders and a weight that shapes how it hangs.
namespace engine {
class Scene;
}

class Gondola : public engine::Component {
public:
    static constexpr const char* ResourcePath = "Prefabs/Gondola";

    // A new gondola from the template under `parent` (the scene root when null); null without a template.
    static Gondola* Instantiate(engine::Transform* parent);
    // At the root of the scene.
    static Gondola* Instantiate(engine::Scene& scene);
    static int MaterialColorHash();
    static int MaterialEmissionColorHash();

    // The arm it hangs on; none while detached.
    engine::Ref<GondolaArm> Arm;
    // Riders on board: a count, not scene objects.
    int Passengers = 0;

    // The rigid body on the hinge joint's object, looked up once.
    engine::RigidBody* Rigidbody();
    glm::vec4 Color() const { return _color; }
    // Stable for the gondola's life and unique in its world, counted from 1 in the order the world's
    // gondolas woke: how traces and reports name it. 0 before it wakes.
    int TraceId() const { return _traceId; }
    engine::Transform* ScalingMotionOrigin() const { return _scalingMotionOrigin.Get(); }
    engine::Transform* AddEffectEmissionPoint() const { return _addEffectEmissionPoint.Get(); }
    engine::HingeJoint* Hinge() const { return _hingeJoint.Get(); }
    engine::SphereCollider* Weight() const { return _weight.Get(); }
    // Its own material, shared by all its colour renderers; null before the first SetColor.
    const std::shared_ptr<engine::Material>& OwnMaterial() const { return _material; }

    void Awake() override;
    void Reflect(engine::FieldVisitor& visitor) override;
    void OnDestroy() override;

    // Gives the colour renderers a new own material of `color` with an emission of half its brightness;
    // the previous own material goes, the template's is never changed.
    void SetColor(glm::vec4 color);
    void SetWeightConfig(const GondolaWeightConfig& weightConfig);
    // World distance below the weight's parent and world radius, turned into that parent's local units.
    void SetWeightDistance(float worldDistance);
    void SetWeightRadius(float worldRadius);

    // Hinges the gondola to the arm's joint body at that body's origin and puts it there at once.
    void ConnectWithArm(GondolaArm* arm);
    void DisconnectFromArm();

    // Hidden at once; after `delay` it hangs straight, grows in, shows the add effect and punches.
    void PlayAddEffect(float delay);
    // Called on the survivor with gondolas already off their arms and out of the wheel's list: they fly
    // into it and vanish, each kicking it as it lands; it takes their riders, punches and shows the
    // merge effect.
    void Merge(const std::vector<Gondola*>& others);

private:
    void StartFlight(Gondola& other, int order);
    void KickOnLanding(glm::vec3 flightStart);
    void PlayMergeEffect();

    engine::Ref<engine::Transform> _scalingMotionOrigin;
    engine::Ref<engine::Transform> _addEffectEmissionPoint;
    engine::Ref<engine::HingeJoint> _hingeJoint;
    engine::Ref<engine::SphereCollider> _weight;
    std::vector<engine::Ref<engine::Renderer>> _colorRenderers;
    engine::Ref<engine::RigidBody> _rigidbody;
    std::shared_ptr<engine::Material> _material;  // owned: released when the gondola goes
    glm::vec4 _color{0.0f};
    int _traceId = 0;
};
