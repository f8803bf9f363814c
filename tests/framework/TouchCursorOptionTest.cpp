#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/Input.h"
#include "framework/OrvoCreativeManager.h"
#include "support/MainSceneWorld.h"
#include "support/RunProgram.h"
#include "support/TestTempDir.h"

namespace {
class TouchCursorOptionTest : public MainSceneWorld {
protected:
    // Holds the pointer down over the wheel for a few frames; true when the hand showed meanwhile.
    bool HandShownWhilePressed() {
        input().PointerDown(ScreenMiddle());
        RunFrames(3);
        const bool shown = Named("Hand")->IsActiveInHierarchy();
        input().PointerUp(ScreenMiddle());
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

namespace {
// The first frame, in which the tapper bot presses the middle of the screen.
std::string FirstTapFrame(const std::string& name, bool creative) {
    const std::string path = TestTempDir() + "/" + name + ".png";
    std::vector<std::string> arguments = {"--headless",   "--bot", "tapper",          "--seed", "1",
                                          "--screenshot", path,    "--screenshot-at", "0"};
    if (creative) arguments.push_back("--creative");
    ProgramResult run = RunFerrisPark(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST(CreativeOption, DrawsTheCursorWhereTheGameOtherwiseDrawsNone) {
    const std::string plain = FirstTapFrame("tap-plain", false);
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(FirstTapFrame("tap-plain-again", false), plain);  // the same run draws the same frame
    EXPECT_NE(FirstTapFrame("tap-creative", true), plain);
    ProgramResult help = RunFerrisPark({"--help"});
    EXPECT_NE(help.out.find("--creative"), std::string::npos);
}
