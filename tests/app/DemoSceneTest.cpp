#include <gtest/gtest.h>

#include "support/RunProgram.h"

// Past the five seconds after which the first floating texts are destroyed, with the UI laid out
// and clicks delivered even though nothing is drawn.
TEST(DemoScene, PlaysHeadlessSilentlyWhileItsFloatingTextsComeAndGo) {
    ProgramResult result = RunFerrisPark(
        {"--headless", "--seconds", "6", "--scene", FERRIS_ASSET_DIR "/scenes/Demo.scene.json"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "");
}
