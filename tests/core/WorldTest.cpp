/*
 * Runs two worlds side by side in one process and checks that stepping, seeding or destroying one
 * does not show in the other. Contents fills a world with things driven by different systems, and
 * Run plays frames on the chosen world alone. The systems must be added before Contents is built,
 * because it rebuilds the navigation mesh through the world's NavSystem. The last tests cover
 * lifetimes: a system that dies before its world, and a world that dies before its neighbour.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/app/EngineSystems.h"
#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace {
// The 40 frames the tests play are thus two thirds of a second: past the 0.25 s wait, which ends
// after 15 frames, and well into the one-second tween.
constexpr float FrameSeconds = 1.0f / 60.0f;

// The counter is held by reference, so it must still exist whenever the world runs the frame that
// ends the wait.
engine::Task CountAfter(engine::World& world, float seconds, int& resumed) {
    co_await engine::WaitSeconds(world, seconds);
    ++resumed;
}

// One world with the program's systems and a little of everything in it: a falling ball, a tween,
// a waiting task and a walker on a patch of ground.
struct Contents {
    // The ground is built into the mesh before the walker is made and sent across it. The pointers
    // kept here refer to objects of the scene and do not own them.
    explicit Contents(engine::World& world) {
        engine::Scene& scene = world.GetScene();
        engine::SceneObject& ground = scene.CreateObject("Ground");
        ground.AddComponent<engine::NavMeshSurface>().SetSize({20, 1, 20});
        EXPECT_EQ(world.FindSystem<engine::NavSystem>()->Rebuild().Error(), "");

        ball = &scene.CreateObject("Ball");
        ball->GetTransform().SetPosition({0, 10, 0});
        ball->AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        ball->AddComponent<engine::RigidBody>(engine::RigidBody::Settings{});

        moved = &scene.CreateObject("Moved");
        engine::Tweens::LocalMove(moved->GetTransform(), {4, 0, 0}, 1.0f);

        CountAfter(world, 0.25f, resumed);

        engine::SceneObject& walkerObject = scene.CreateObject("Walker");
        walkerObject.GetTransform().SetPosition({-5, 0, 0});
        walker = &walkerObject.AddComponent<engine::NavAgent>();
        walker->SetDestination({5, 0, 0});
    }

    // The ball and the tween are compared exactly, since nothing may have stepped them; the walker
    // gets a tenth of a unit of slack from its start at -5.
    bool Untouched() const {
        return ball->GetTransform().Position() == glm::vec3(0, 10, 0) &&
               moved->GetTransform().LocalPosition() == glm::vec3(0) && resumed == 0 &&
               walker->GetTransform().Position().x < -4.9f;
    }
    // The limits are loose, as only movement matters here and not speed. The count must be exactly
    // 1, which also rules out a wait that resumes twice.
    bool AllMoved() const {
        return ball->GetTransform().Position().y < 9.0f && moved->GetTransform().LocalPosition().x > 1.0f &&
               resumed == 1 && walker->GetTransform().Position().x > -4.5f;
    }

    engine::SceneObject* ball = nullptr;
    engine::SceneObject* moved = nullptr;
    engine::NavAgent* walker = nullptr;
    int resumed = 0;
};

class WorldTest : public testing::Test {
protected:
    WorldTest() {
        engine::AddEngineSystems(first);
        engine::AddEngineSystems(second);
    }

    // Input given before the call is seen by the first frame only, because the edges are cleared
    // after each frame.
    static void Run(engine::World& world, int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Loop().RunFrame(FrameSeconds);
            world.GetInput().BeginFrame();  // as the application clears the frame's edges
        }
    }

    engine::World first;
    engine::World second;
};

TEST_F(WorldTest, EachWorldStepsOnlyItsOwnBodiesTweensTasksAndAgents) {
    Contents a(first);
    Contents b(second);
    ASSERT_TRUE(a.walker->IsOnNavMesh() && b.walker->IsOnNavMesh());
    // The second world runs while the first stands still. The first is run afterwards to show that
    // its contents were able to move and had merely not been stepped.
    Run(second, 40);
    EXPECT_TRUE(b.AllMoved());
    EXPECT_TRUE(a.Untouched()) << "the second world's frames left the first one's things alone";
    Run(first, 40);
    EXPECT_TRUE(a.AllMoved());
}

// Notes what its own world's clock and input say in each Update.
class Watcher : public engine::Component {
public:
    void Update() override {
        times.push_back(GetWorld().GetTime().Now());
        // Adds the bool as 0 or 1, so a press seen in two frames would count as 2.
        presses += GetWorld().GetInput().PointerPressedThisFrame();
    }
    std::vector<double> times;
    int presses = 0;
};

TEST_F(WorldTest, EachWorldKeepsItsOwnClockInputAndRandomNumbers) {
    Watcher& a = first.GetScene().CreateObject("a").AddComponent<Watcher>();
    Watcher& b = second.GetScene().CreateObject("b").AddComponent<Watcher>();
    first.GetInput().PointerDown({10, 10});
    Run(first, 3);
    Run(second, 1);
    EXPECT_EQ(first.GetTime().FrameCount(), 3);
    EXPECT_EQ(second.GetTime().FrameCount(), 1);
    EXPECT_EQ(a.times.size(), 3u);
    EXPECT_NEAR(a.times.back(), 3 * FrameSeconds, 1e-6);
    // An exact comparison works because the expected value takes the same path as the clock: the
    // frame length is rounded to whole ticks and turned back into seconds.
    EXPECT_EQ(b.times, std::vector<double>{engine::Time::Seconds(engine::Time::TicksOf(FrameSeconds))});
    EXPECT_EQ(a.presses, 1) << "the press reached its own world's frame";
    EXPECT_EQ(b.presses, 0) << "and not the other's";
    // Clearing the edges ends the press but not the hold, as the pointer was never released.
    EXPECT_TRUE(first.GetInput().PointerHeld());
    EXPECT_FALSE(second.GetInput().PointerHeld());

    // Equal seeds give equal sequences. The first world draws twice, so a shared generator would
    // hand the second world its third number instead of the first.
    first.GetRandom().Seed(5);
    second.GetRandom().Seed(5);
    const float drawn = first.GetRandom().Value();
    first.GetRandom().Value();  // draws in one world do not move the other's sequence
    EXPECT_EQ(second.GetRandom().Value(), drawn);
}

TEST_F(WorldTest, ComponentsFindTheSystemsOfTheirOwnWorld) {
    EXPECT_NE(engine::PhysicsSystem::Of(first), engine::PhysicsSystem::Of(second));
    EXPECT_EQ(engine::PhysicsSystem::Of(first), first.FindSystem<engine::PhysicsSystem>());
    EXPECT_EQ(engine::TweenSystem::Of(second), second.FindSystem<engine::TweenSystem>());
    EXPECT_EQ(engine::NavSystem::Of(second), second.FindSystem<engine::NavSystem>());
    EXPECT_EQ(engine::TaskScheduler::Of(first), first.FindSystem<engine::TaskScheduler>());
    engine::SceneObject& object = second.GetScene().CreateObject("o");
    EXPECT_EQ(&object.AddComponent<engine::SphereCollider>().GetWorld(), &second);
}

TEST_F(WorldTest, ASystemDestroyedBeforeItsWorldIsNoLongerFound) {
    engine::World world;
    {
        // The inner scope ends the system's life while the world is still there.
        engine::TweenSystem own;
        world.Loop().AddSystem(own);
        EXPECT_EQ(engine::TweenSystem::Of(world), &own);
    }
    EXPECT_EQ(engine::TweenSystem::Of(world), nullptr);
    // The loop's own list has to be empty too, since a pointer left in it would be used in the
    // next frame.
    EXPECT_TRUE(world.Loop().Systems().empty());
}

// Destroying a world takes everything of it along; the other world plays on.
TEST_F(WorldTest, ADestroyedWorldLeavesTheOtherPlaying) {
    // Held by pointers so that the test decides when each one goes.
    auto doomed = std::make_unique<engine::World>();
    engine::AddEngineSystems(*doomed);
    auto gone = std::make_unique<Contents>(*doomed);
    Contents kept(second);
    // Five frames are about 0.08 s, so the tween and the 0.25 s wait are still under way when the
    // world is destroyed.
    Run(*doomed, 5);
    // This frees the counter the waiting task refers to, so the doomed world must not run another
    // frame after it.
    gone.reset();
    doomed.reset();
    Run(second, 40);
    EXPECT_TRUE(kept.AllMoved());
}
}  // namespace
