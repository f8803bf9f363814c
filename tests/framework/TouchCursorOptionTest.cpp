#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "framework/OrvoCreativeManager.h"
#include "support/MainSceneWorld.h"
#include "support/RunProgram.h"

namespace {
class TouchCursorOptionTest : public MainSceneWorld {
protected:
    // Holds the pointer down over the wheel for a few frames; true when the hand showed meanwhile.
    bool HandShownWhilePressed() {
        engine::Input::PointerDown(ScreenMiddle());
        RunFrames(3);
        const bool shown = Named("Hand")->IsActiveInHierarchy();
        engine::Input::PointerUp(ScreenMiddle());
        RunFrames(1);
        return shown;
    }
};
}  // namespace

TEST_F(TouchCursorOptionTest, TheShippedSceneShowsNoCursor) {
    LoadMainScene();
    EXPECT_EQ(scene->FindObjectOfType<OrvoCreativeManager>()->GetTouchUI(), TouchUI::None);
    EXPECT_FALSE(HandShownWhilePressed());
}

TEST_F(TouchCursorOptionTest, TheCreativeSettingShowsTheHandWhilePressed) {
    LoadMainScene([this] { scene->FindObjectOfType<OrvoCreativeManager>()->SetTouchUI(TouchUI::Hand); });
    EXPECT_TRUE(HandShownWhilePressed());
    EXPECT_FALSE(Named("Touch Point")->IsActiveSelf());  // gone with the finger
}

TEST(CreativeOption, IsAcceptedAndListedInTheHelp) {
    ProgramResult run = RunFerrisPark({"--headless", "--creative", "--seconds", "0.5", "--seed", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ProgramResult help = RunFerrisPark({"--help"});
    EXPECT_NE(help.out.find("--creative"), std::string::npos);
}
