#pragma once

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Screen.h"
#include "engine/nav/NavMeshBakeFile.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "field/Field.h"
#include "game/ControlButtonsView.h"
#include "game/Game.h"
#include "game/GameComponents.h"
#include "support/TestWorld.h"
#include "wheel/FerrisWheelContainer.h"
#include "wheel/Gondola.h"

// The scene the game ships, loaded with the program's engine systems in the program's order (no
// window: nothing is drawn) on a 540x960 screen. Time and randomness are the test's.
class ShippedSceneWorld : public TestWorld {
protected:
    static inline const std::string ScenePath = FERRIS_ASSET_DIR "/scenes/Main.scene.json";

    ShippedSceneWorld() : TestWorld(WithEngineSystems{}) {
        RegisterGameComponents();
        screen().SetSize(540, 960);
        screen().SetSafeAreaInsets(0, 0, 0, 0);
    }

    // Loads the scene with its navigation bake and runs the first frame, in which the game starts.
    Game& StartShippedGame() {
        engine::SceneLoader::LoadSceneFile(*scene, ScenePath);
        nav->SetBakeFile(engine::NavMeshBakeFile::PathFor(ScenePath));
        EXPECT_EQ(nav->Rebuild(), "");
        game = scene->FindObjectOfType<Game>();
        RunFrames(1);
        return *game;
    }

    FerrisWheelContainer& ActiveWheel() const { return *game->ActiveField()->FerrisWheel(); }
    int64_t Money() const { return game->Model().Money().Value(); }
    void SetMoney(int64_t money) { game->Model().Money().SetValue(money); }

    // Buys through the button, as a player does; the button takes the click only while enabled.
    bool Click(engine::Button* button) {
        RunFrames(1);  // the button states follow the money at the next evaluation
        if (!button || !button->Interactable()) return false;
        button->Click();
        return true;
    }
    bool BuyAdd() { return Click(game->ButtonsView()->AddButton()); }
    bool BuyExpand() { return Click(game->ButtonsView()->ExpandButton()); }
    bool BuyMerge() { return Click(game->ButtonsView()->MergeButton()); }

    // Activates field `index` by Expand purchases and fills its wheel by Add purchases, paid with
    // money handed over for the purpose.
    void FillField(int index) {
        while (game->ActiveFieldIndex() < index) {
            SetMoney(1'000'000);
            ASSERT_TRUE(BuyExpand());
        }
        while (!game->AddIsMaxLevel()) {
            SetMoney(1'000'000);
            ASSERT_TRUE(BuyAdd());
        }
        SetMoney(0);
    }

    // Runs frames until `done` holds; false when `seconds` of game time ran out first.
    template <class Done>
    bool RunUntil(Done done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (done()) return true;
            RunFrames(1);
        }
        return done();
    }

    // The largest tilt from vertical, in degrees, of the gondolas hanging on the active wheel.
    float MaxTiltNow() const {
        float tilt = 0.0f;
        for (const auto& gondola : ActiveWheel().GetAllGondolas()) {
            if (!gondola || !gondola->Arm) continue;
            const float cosine =
                std::clamp(glm::dot(gondola->GetTransform().Up(), glm::vec3(0, 1, 0)), -1.0f, 1.0f);
            tilt = std::max(tilt, glm::degrees(std::acos(cosine)));
        }
        return tilt;
    }

    engine::TweenSystem& tweens = System<engine::TweenSystem>();
    engine::NavSystem* nav = &System<engine::NavSystem>();
    engine::TaskScheduler& tasks = System<engine::TaskScheduler>();
    engine::PhysicsSystem& physics = System<engine::PhysicsSystem>();
    engine::AnimationSystem& animation = System<engine::AnimationSystem>();
    engine::UiSystem& ui = System<engine::UiSystem>();
    Game* game = nullptr;
};
