/*
 * Builds a small overlay scene from JSON, feeds it pointer and key input frame by frame, and
 * checks which cursor is switched on, where the touch point goes, whether a press still reaches a
 * button underneath and when a key press reloads the scene. The fixture builds the scene once by
 * hand and keeps pointers into it, while the loader it installs serves reloads only. Each input
 * call is followed by a frame, because the tests read its effect after the loop has run.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "framework/OrvoCreativeManager.h"
#include "game/GameComponents.h"
#include "ui/UiTestWorld.h"

using engine::Input;
using engine::SceneObject;

namespace {
// What varies between the scenes; the rest of the layout is fixed. The two strings go into the
// JSON unchanged, so they must be spelled as a scene file would spell them.
struct OverlaySetup {
    std::string touchUI = "None";
    std::string renderMode = "ScreenSpaceOverlay";
    bool greenInScene = false;  // the green pencil's own active flag in the scene
};

// The overlay canvas carries the manager; the touch point is a child anchored at its centre with
// the three cursors under it, each a 100x100 image (raycast targets, as images are by default).
nlohmann::json OverlayScene(const OverlaySetup& setup) {
    // Parent 3 is the id of the touch point below, so a cursor moves and disappears with it. The
    // ids passed here must also match the ones the manager's fields refer to.
    auto cursor = [](int id, const char* name, bool active) {
        return nlohmann::json{{"id", id},
                              {"name", name},
                              {"parent", 3},
                              {"active", active},
                              {"components", {{{"type", "RectTransform"}}, {{"type", "UiImage"}}}}};
    };
    return {
        {"objects",
         {{{"id", 1}, {"name", "Camera"}, {"position", {0, 0, -10}}, {"components", {{{"type", "Camera"}}}}},
          {{"id", 2},
           {"name", "Touch Overlay"},
           {"components",
            {{{"type", "RectTransform"}},
             {{"type", "Canvas"},
              {"renderMode", setup.renderMode},
              {"worldCamera", 1},
              {"planeDistance", 5},
              {"sortingOrder", 100}},
             {{"type", "OrvoCreativeManager"},
              {"_canvas", 2},
              {"_hand", 4},
              {"_greenPencil", 5},
              {"_yellowPencil", 6},
              {"_touchUI", setup.touchUI},
              {"_touchPoint", 3}}}}},
          {{"id", 3},
           {"name", "Touch Point"},
           {"parent", 2},
           {"active", false},
           {"components", {{{"type", "RectTransform"}, {"sizeDelta", {0, 0}}}}}},
          cursor(4, "Hand", false),
          cursor(5, "Green Pencil", setup.greenInScene),
          cursor(6, "Yellow Pencil", false)}}};
}

class OrvoCreativeManagerTest : public UiTestWorld {
protected:
    OrvoCreativeManagerTest() { RegisterGameComponents(); }

    // Can be called several times in one test, provided Unload ran in between.
    void Load(const OverlaySetup& setup) {
        // The setup is captured by value: the loader runs in a later frame, when a temporary
        // passed to Load is already gone.
        scene->SetLoader([this, setup](engine::Scene& target) {
            ++loads;
            engine::SceneLoader::Build(target, OverlayScene(setup), "overlay");
        });
        // This build goes around the loader, so loads stays 0 until the scene is really reloaded.
        // The results come in the order of the objects list, so the index is the id minus one; an
        // object inserted in the middle of the list would shift the pointers below.
        auto built = engine::SceneLoader::Build(*scene, OverlayScene(setup), "overlay");
        camera = built[0];
        canvas = built[1]->GetComponent<engine::Canvas>();
        touchPoint = built[2];
        hand = built[3];
        greenPencil = built[4];
        yellowPencil = built[5];
        RunFrames(1);
    }

    // The camera and the canvas are the two roots, and the touch point and cursors go with the
    // canvas. The pointers kept by the fixture are stale from here until the next Load.
    void Unload() {
        scene->Destroy(*camera);
        scene->Destroy(canvas->Object());
        RunFrames(1);
    }

    // Where the touch point is seen on screen.
    glm::vec2 TouchPointOnScreen() const {
        std::optional<engine::ScreenPoint> point =
            canvas->WorldToScreenPoint(touchPoint->GetTransform().Position());
        // Without a projected point the result is NaN, which equals no coordinate, so it cannot
        // pass for a position.
        return point ? point->position : glm::vec2(NAN);
    }

    int loads = 0;
    SceneObject* camera = nullptr;
    engine::Canvas* canvas = nullptr;
    SceneObject* touchPoint = nullptr;
    SceneObject* hand = nullptr;
    SceneObject* greenPencil = nullptr;
    SceneObject* yellowPencil = nullptr;
};
}  // namespace

TEST_F(OrvoCreativeManagerTest, ActivatesOnlyTheChosenCursorAndLeavesTheOthersAsTheSceneHasThem) {
    struct Case {
        OverlaySetup setup;
        bool hand, green, yellow;
    };
    // In the last case the green pencil is already on in the scene and stays on beside the hand:
    // the manager switches its choice on but does not switch the others off.
    const Case cases[] = {
        {{.touchUI = "None"}, false, false, false},
        {{.touchUI = "Hand"}, true, false, false},
        {{.touchUI = "GreenPencil"}, false, true, false},
        {{.touchUI = "YellowPencil"}, false, false, true},
        {{.touchUI = "Hand", .greenInScene = true}, true, true, false},
    };
    for (const Case& c : cases) {
        Load(c.setup);
        // The cursors sit under an inactive touch point, so only their own flags can tell them
        // apart here; in the hierarchy they would all count as inactive.
        EXPECT_EQ(hand->IsActiveSelf(), c.hand) << c.setup.touchUI;
        EXPECT_EQ(greenPencil->IsActiveSelf(), c.green) << c.setup.touchUI;
        EXPECT_EQ(yellowPencil->IsActiveSelf(), c.yellow) << c.setup.touchUI;
        EXPECT_FALSE(touchPoint->IsActiveSelf()) << "nothing shows until the screen is pressed";
        Unload();
    }
}

TEST_F(OrvoCreativeManagerTest, TouchPointFollowsThePressedPointerAndHidesOnRelease) {
    // With "None" the touch point must still follow although it has nothing to draw. The camera
    // mode places the canvas in the world, so the same screen position has to come back through
    // the camera's projection.
    const OverlaySetup setups[] = {{.touchUI = "None"},
                                   {.touchUI = "Hand"},
                                   {.touchUI = "YellowPencil", .renderMode = "ScreenSpaceCamera"}};
    for (const OverlaySetup& setup : setups) {
        Load(setup);
        input().PointerDown({100, 700});
        RunFrames(1);
        EXPECT_TRUE(touchPoint->IsActiveSelf()) << setup.touchUI;
        EXPECT_TRUE(Near(TouchPointOnScreen(), {100, 700}, 0.05f))
            << setup.touchUI << " " << setup.renderMode;
        input().PointerMove({420, 130});
        RunFrames(1);
        EXPECT_TRUE(Near(TouchPointOnScreen(), {420, 130}, 0.05f))
            << setup.touchUI << " " << setup.renderMode;
        input().PointerUp({420, 130});
        RunFrames(1);
        EXPECT_FALSE(touchPoint->IsActiveSelf()) << setup.touchUI;
        // A move after the release must not bring the touch point back.
        input().PointerMove({10, 10});
        RunFrames(1);
        EXPECT_FALSE(touchPoint->IsActiveSelf()) << "a pointer that is not pressed is not shown";
        if (setup.touchUI == "None") {
            EXPECT_FALSE(hand->IsActiveSelf() || yellowPencil->IsActiveSelf());
        }
        Unload();
    }
}

TEST_F(OrvoCreativeManagerTest, CursorUnderTheFingerDoesNotSwallowTheButtonPress) {
    engine::UiSystem ui;
    loop->AddSystem(ui);
    Load({.touchUI = "Hand"});
    // On the HUD, which the overlay is drawn over.
    auto& button = MakeElement(MakeCanvas().Object(), {.sizeDelta = {300, 300}}, "button");
    // The image makes the button a raycast target; the hand's own image competes with it for the
    // same press.
    button.Object().AddComponent<engine::UiImage>();
    int clicks = 0;
    engine::Subscription subscription =
        button.Object().AddComponent<engine::Button>().OnClickAsObservable().Subscribe(
            [&](engine::Unit) { ++clicks; });
    // The middle of the 540 by 960 test screen, where button and hand overlap.
    input().PointerDown({270, 480});
    RunFrames(1);
    // Without this check the click could succeed merely because no cursor was in the way.
    ASSERT_TRUE(hand->IsActiveInHierarchy());
    input().PointerUp({270, 480});
    RunFrames(1);
    EXPECT_EQ(clicks, 1);
    // The system is a local of this test, so it leaves the loop before it is destroyed.
    loop->RemoveSystem(ui);
}

TEST_F(OrvoCreativeManagerTest, KeyRReloadsTheSceneInTheBackground) {
    Load({.touchUI = "Hand"});
    input().KeyDown(engine::Key::R);
    // The key is seen in this frame and the loader runs in the next, so the count goes from 0 to 1
    // over two frames.
    RunFrames(1);
    EXPECT_EQ(loads, 0) << "the game keeps running while the scene loads";
    RunFrames(1);
    EXPECT_EQ(loads, 1);
}
