#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/FrameLoop.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

// A fresh scene and frame loop with the clock at zero and a fixed seed. Frames are driven by the
// test: nothing here reads the wall clock.
class TestWorld : public testing::Test {
protected:
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    TestWorld() {
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Random::Seed(1);
        scene = std::make_unique<engine::Scene>();
        loop = std::make_unique<engine::FrameLoop>(*scene);
    }
    ~TestWorld() override {
        loop.reset();
        scene.reset();
        engine::Time::Reset();
    }

    void RunFrames(int count, float deltaTime = FrameSeconds) {
        for (int i = 0; i < count; ++i) {
            loop->RunFrame(deltaTime);
            engine::Input::BeginFrame();
        }
    }
    void RunSeconds(float seconds, float deltaTime = FrameSeconds) {
        RunFrames(static_cast<int>(seconds / deltaTime + 0.5f), deltaTime);
    }

    engine::SceneObject& Make(const char* name, engine::SceneObject* parent = nullptr) {
        return scene->CreateObject(name, parent ? &parent->GetTransform() : nullptr);
    }

    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::FrameLoop> loop;
};
