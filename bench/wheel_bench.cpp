/*
 * Compares the cost of one fixed step of a Ferris wheel driven through the game's components with
 * the cost of stepping the same bodies and hinges in a physics world on their own. ComponentWheel
 * builds the wheel in a scene and runs it; BareWheel copies bodies, poses and hinges out of it, so
 * the source must be built, and have its gondolas, first. Both are warmed up before timing starts.
 * RatioReporter collects the times by benchmark name while the runs are reported and divides them
 * once all are done.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/GameTypesAtStartUp.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/tween/TweenSystem.h"
#include "game/Parameters.h"
#include "wheel/FerrisWheelContainer.h"

namespace {
constexpr float Dt = engine::Time::FixedDeltaTime;
// Both wheels advance by Speed * Dt each step, so they turn at the same rate: one full turn in ten
// seconds.
constexpr float Speed = 36.0f;  // degrees per second
constexpr int WarmUpSteps = 250;

// A field's wheel with `slots` gondolas built from the shipped templates and driven through the
// components: the container turns the wheel, the physics system syncs and steps the bodies.
class ComponentWheel {
public:
    explicit ComponentWheel(int slots) {
        auto& parameters = scene.CreateObject("Parameters").AddComponent<Parameters>();
        parameters._initialGondolaColor = {1, 0.4f, 0.55f, 1};
        parameters._gondolaGradationCycle = 12;
        container = engine::SceneLoader::Build(scene, Document(slots), "bench wheel")[0]
                        ->GetComponent<FerrisWheelContainer>();
        for (int i = 0; i < slots; ++i) container->AddGondola(false);
        scene.RunPendingStarts();
    }

    void Step() {
        world.GetTime().BeginFixedStep();
        scene.RunFixedUpdate();
        angle += Speed * Dt;
        // The new angle is handed over before the physics step, which would otherwise work with
        // the angle of the step before.
        container->MoveRotation(angle, true);
        tweens.FixedStep(Dt);
        physics.FixedStep(Dt);
        world.GetTime().EndFixedStep();
    }

    engine::TweenSystem tweens;
    engine::World world;
    // Taken from world, as scene is, so world has to stay declared above both: members are
    // initialised in the order of their declaration.
    engine::PhysicsSystem& physics = world.AddSystem(std::make_unique<engine::PhysicsSystem>());
    engine::Scene& scene = world.GetScene();
    FerrisWheelContainer* container = nullptr;
    float angle = 0.0f;

private:
    static nlohmann::json Document(int slots) {
        // The scale that brings OriginalRadius to 8 units; a radius of 4 would give 2.
        const float scale = 8.0f / Wheel::OriginalRadius;
        // The numbers after _stand, _gondolasContainer and _wheel are ids of objects in this same
        // document. In the wheel's RigidBody, the mask -3 has every bit set but the one worth 2,
        // which is the wheel's own collision group.
        return {
            {"objects",
             {{{"id", 1},
               {"name", "Ferris Wheel"},
               {"components",
                {{{"type", "FerrisWheelContainer"},
                  {"_stand", 2},
                  {"_gondolasContainer", 4},
                  {"_maxGondolaCount", slots},
                  {"_weightDistance", 3.0},
                  {"_weightRadius", 0.7},
                  {"_rotationSpeed", Speed}}}}},
              {{"id", 2},
               {"name", "Stand"},
               {"parent", 1},
               {"components",
                {{{"type", "WheelStand"}, {"_wheel", 3}, {"_centerPosition", 3}, {"_groundPosition", 3}}}}},
              {{"id", 3},
               {"name", "Wheel"},
               {"parent", 1},
               {"position", {0, 12, 0}},
               {"scale", {scale, scale, scale}},
               {"components",
                {{{"type", "Wheel"}},
                 {{"type", "RigidBody"},
                  {"isKinematic", true},
                  {"interpolate", true},
                  {"collisionGroup", 2},
                  {"collisionMask", -3}}}}},
              {{"id", 4}, {"name", "Gondolas"}, {"parent", 1}}}}};
    }
};

// The same bodies and hinges copied into a bare world, with the wheel and every arm moved by hand.
class BareWheel {
public:
    explicit BareWheel(ComponentWheel& source) {
        engine::PhysicsWorld& from = source.physics.World();
        auto* wheelBody = source.container->Wheel()->Object().GetComponent<engine::RigidBody>();
        wheelRest = from.GetPose(wheelBody->Id());
        std::map<std::uint32_t, engine::BodyId> copies;
        for (auto* body : source.container->Object().GetComponentsInChildren<engine::RigidBody>()) {
            const engine::BodyId copy = world.CreateBody(Describe(from, *body));
            copies[body->Id().index] = copy;
            if (body == wheelBody) {
                wheel = copy;
            } else if (body->IsKinematic()) {
                // Where the arm's joint stands in the wheel's frame.
                const engine::Pose pose = from.GetPose(body->Id());
                // The inverse rotation undoes the wheel's turn: with the wheel turned 90 degrees
                // about z, an arm standing at (0, 8, 0) from its centre gets the offset (8, 0, 0).
                arms.push_back({copy, glm::inverse(wheelRest.rotation) * (pose.position - wheelRest.position),
                                glm::inverse(wheelRest.rotation) * pose.rotation});
            }
        }
        for (const auto& gondola : source.container->GetAllGondolas()) {
            const auto& settings = gondola->Hinge()->GetSettings();
            // Both ends of a hinge must be among the bodies copied above: at() throws for a body
            // that is not below the container's object.
            world.CreateHinge({.body = copies.at(gondola->Rigidbody()->Id().index),
                               .connectedBody = copies.at(gondola->Arm->RigidbodyForJoint()->Id().index),
                               .anchor = settings.anchor,
                               .axis = settings.axis,
                               .swingDamping = settings.swingDamping});
        }
        // Goes on from the source's angle, so the first step turns the wheel by one step's worth
        // instead of jumping.
        angle = source.angle;
    }

    void Step() {
        angle += Speed * Dt;
        // The arms' offsets are in the wheel's frame, so applying the same turn to them carries
        // the arms round with the wheel, whose centre stays at its rest position.
        const glm::quat turn = glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1));
        world.MoveKinematic(wheel, {wheelRest.position, turn});
        for (const Arm& arm : arms)
            world.MoveKinematic(arm.body, {wheelRest.position + turn * arm.offset, turn * arm.rotation});
        world.Step(Dt);
    }

    std::size_t BodyCount() const { return world.BodyCount(); }

private:
    struct Arm {
        engine::BodyId body;
        glm::vec3 offset;
        glm::quat rotation;
    };

    // Pose and colliders come from the physics world, the rest from the component's settings. No
    // velocity is carried over.
    static engine::BodyDesc Describe(const engine::PhysicsWorld& from, const engine::RigidBody& body) {
        const auto& settings = body.GetSettings();
        engine::BodyDesc desc;
        desc.type = settings.isKinematic ? engine::BodyType::Kinematic : engine::BodyType::Dynamic;
        desc.pose = from.GetPose(body.Id());
        desc.mass = settings.mass;
        desc.linearDamping = settings.drag;
        desc.angularDamping = settings.angularDrag;
        desc.colliders = from.Colliders(body.Id());
        desc.filter = {settings.collisionGroup, settings.collisionMask};
        return desc;
    }

    engine::PhysicsWorld world;
    engine::BodyId wheel;
    engine::Pose wheelRest;
    std::vector<Arm> arms;
    float angle = 0.0f;
};

void FixedStepThroughComponents(benchmark::State& state) {
    ComponentWheel wheel(static_cast<int>(state.range(0)));
    for (int i = 0; i < WarmUpSteps; ++i) wheel.Step();
    for (auto _ : state) {
        wheel.Step();
        benchmark::ClobberMemory();
    }
    state.counters["bodies"] = static_cast<double>(wheel.physics.World().BodyCount());
}

// The source wheel serves only as the model to copy and is not stepped in the timed loop.
void FixedStepOfThePhysicsWorldAlone(benchmark::State& state) {
    ComponentWheel source(static_cast<int>(state.range(0)));
    for (int i = 0; i < WarmUpSteps; ++i) source.Step();
    BareWheel wheel(source);
    for (int i = 0; i < WarmUpSteps; ++i) wheel.Step();
    for (auto _ : state) {
        wheel.Step();
        benchmark::ClobberMemory();
    }
    state.counters["bodies"] = static_cast<double>(wheel.BodyCount());
}

// Prints, after the usual table, how much the components cost over the bare world for each size.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) _times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // These sizes and the function names below have to match the registrations at the end of
        // the file, since a time is looked up by its run's name, such as
        // FixedStepThroughComponents/24.
        for (int gondolas : {8, 24, 64}) {
            const std::string size = "/" + std::to_string(gondolas);
            const auto components = _times.find("FixedStepThroughComponents" + size);
            const auto bare = _times.find("FixedStepOfThePhysicsWorldAlone" + size);
            // Either half can be absent, for instance when a filter on the command line leaves it
            // out; such a size gets no line.
            if (components == _times.end() || bare == _times.end()) continue;
            std::printf("%2d gondolas: components %.1f us, world alone %.1f us, ratio %.2f\n", gondolas,
                        components->second, bare->second, components->second / bare->second);
        }
    }

private:
    std::map<std::string, double> _times;
};
}  // namespace

// The reporter labels the times as microseconds, so both registrations have to keep this unit.
BENCHMARK(FixedStepThroughComponents)->Arg(8)->Arg(24)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(FixedStepOfThePhysicsWorldAlone)->Arg(8)->Arg(24)->Arg(64)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
