#pragma once

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/SceneLoader.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/tween/TweenSystem.h"
#include "field/EffectManager.h"
#include "game/GameComponents.h"
#include "game/Parameters.h"
#include "support/TestWorld.h"
#include "wheel/FerrisWheelContainer.h"

struct WheelSpec {
    int slots = 8;
    float radius = 8.0f;  // world units
    float rotationSpeed = 36.0f;  // degrees per second
    float weightDistance = 3.0f;
    float weightRadius = 0.7f;
    glm::vec3 center{0, 12, 0};
};

// A scene with the tuning table, the effects and the tween and physics systems in the frame loop, in
// the game's order, where wheels are built from a small scene document and the shipped templates.
class WheelWorld : public TestWorld {
protected:
    WheelWorld() {
        RegisterGameComponents();
        loop->AddSystem(tweens);
        loop->AddSystem(physics);
        parameters = &Make("Parameters").AddComponent<Parameters>();
        parameters->_initialGondolaColor = {1.0f, 0.4f, 0.55f, 1.0f};
        parameters->_gondolaGradationCycle = 12;
        parameters->_gondolaBoardingRangeDegrees = 30.0f;
        parameters->_mergeDuration1 = 0.5f;
        parameters->_mergeEase1 = engine::Ease::Linear;
        parameters->_mergeInterval1 = 0.1f;
        parameters->_mergeDuration2 = 0.5f;
        parameters->_mergeEase2 = engine::Ease::Linear;
        parameters->_mergeDuration3 = 0.4f;
        parameters->_mergeSize3 = 0.3f;
        parameters->_mergeDelay3 = 0.6f;
        parameters->_mergeEffectDelay = 0.6f;
        parameters->_mergePhysicsForce = 0.3f;
        Make("Effects").AddComponent<EffectManager>();
    }

    // A field's wheel: the container, its stand with the wheel at `center` sized to `radius`, and the
    // parent of its gondolas. Its start runs in the next frame.
    FerrisWheelContainer& BuildWheel(const WheelSpec& spec = {}) {
        using nlohmann::json;
        const float scale = spec.radius / Wheel::OriginalRadius;
        const json kinematic = {{"type", "RigidBody"},
                                {"isKinematic", true},
                                {"interpolate", true},
                                {"collisionGroup", 2},
                                {"collisionMask", -3}};
        json document = {
            {"objects",
             {{{"id", 1},
               {"name", "Ferris Wheel"},
               {"components",
                {{{"type", "FerrisWheelContainer"},
                  {"_stand", 2},
                  {"_gondolasContainer", 4},
                  {"_maxGondolaCount", spec.slots},
                  {"_weightDistance", spec.weightDistance},
                  {"_weightRadius", spec.weightRadius},
                  {"_rotationSpeed", spec.rotationSpeed}}}}},
              {{"id", 2},
               {"name", "Stand"},
               {"parent", 1},
               {"components",
                {{{"type", "WheelStand"}, {"_wheel", 3}, {"_centerPosition", 5}, {"_groundPosition", 6}}}}},
              {{"id", 5}, {"name", "Center"}, {"parent", 2}, {"position", {0, 12, 0}}},
              {{"id", 6}, {"name", "Ground"}, {"parent", 2}},
              {{"id", 3},
               {"name", "Wheel"},
               {"parent", 1},
               {"position", {spec.center.x, spec.center.y, spec.center.z}},
               {"scale", {scale, scale, scale}},
               {"components", {{{"type", "Wheel"}}, kinematic}}},
              {{"id", 4}, {"name", "Gondolas"}, {"parent", 1}}}}};
        return *engine::SceneLoader::Build(*scene, document, "test wheel")[0]
                    ->GetComponent<FerrisWheelContainer>();
    }

    static glm::quat ZRotation(float degrees) {
        return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
    }

    // Angle between the gondola's up and world up, in degrees.
    static float TiltDegrees(const engine::Transform& transform) {
        const glm::vec3 up = transform.Rotation() * glm::vec3(0, 1, 0);
        return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
    }

    static float PivotGap(Gondola& gondola) {
        return glm::length(gondola.GetTransform().Position() -
                           gondola.Arm->RigidbodyForJoint()->GetTransform().Position());
    }

    engine::TweenSystem tweens;
    engine::PhysicsSystem physics;
    Parameters* parameters = nullptr;
};

// Turns a wheel every physics step as the game controller does: by physics, to an angle that grows
// by the wheel's rotation speed.
class WheelTurner : public engine::Component {
public:
    explicit WheelTurner(FerrisWheelContainer& wheel) : _wheel(&wheel) {}
    void FixedUpdate() override {
        _angle += _wheel->RotationSpeed() * GetWorld().GetTime().DeltaTime();
        _wheel->MoveRotation(_angle, true);
    }

private:
    engine::Ref<FerrisWheelContainer> _wheel;
    float _angle = 0.0f;
};
