#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/EngineSystems.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

// A fresh world, so its clock starts at zero and its input is idle, with a fixed seed: an empty
// frame loop, or with WithEngineSystems the program's engine systems (no display, no sound).
// Frames are driven by the test: nothing here reads the wall clock.
class TestWorld : public testing::Test {
protected:
    static constexpr float FrameSeconds = 1.0f / 60.0f;
    struct WithEngineSystems {};

    TestWorld() { world->GetRandom().Seed(1); }
    explicit TestWorld(WithEngineSystems) : TestWorld() {
        _withEngineSystems = true;
        engine::AddEngineSystems(*world);
    }

    void RunFrames(int count, float deltaTime = FrameSeconds) {
        for (int i = 0; i < count; ++i) {
            loop->RunFrame(deltaTime);
            input().BeginFrame();
        }
    }
    void RunSeconds(float seconds, float deltaTime = FrameSeconds) {
        RunFrames(static_cast<int>(seconds / deltaTime + 0.5f), deltaTime);
    }

    // Drops the world and makes a fresh one like it, its clock at zero.
    void NewWorld() {
        world.reset();
        world = std::make_unique<engine::World>();
        world->GetRandom().Seed(1);
        if (_withEngineSystems) engine::AddEngineSystems(*world);
        scene = &world->GetScene();
        loop = &world->Loop();
    }

    engine::SceneObject& Make(const char* name, engine::SceneObject* parent = nullptr) {
        return scene->CreateObject(name, parent ? &parent->GetTransform() : nullptr);
    }
    // The world's engine system of type T (see WithEngineSystems).
    template <class T>
    T& System() {
        return *world->FindSystem<T>();
    }
    engine::Time& clock() { return world->GetTime(); }
    engine::Input& input() { return world->GetInput(); }
    engine::Screen& screen() { return world->GetScreen(); }
    engine::Random& random() { return world->GetRandom(); }

    // Derived fixtures holding systems of their own reset the world first in their destructor: the
    // scene's components still reach the systems while they go.
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    engine::Scene* scene = &world->GetScene();
    engine::FrameLoop* loop = &world->Loop();

private:
    bool _withEngineSystems = false;
};
