#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "support/MainSceneWorld.h"

namespace {
class BoostCueTest : public MainSceneWorld {
protected:
    bool BadgeShown() { return Named("Boost Badge")->IsActiveInHierarchy(); }
};
}  // namespace

TEST_F(BoostCueTest, TheBadgeShowsTheFactorExactlyWhileABoostRuns) {
    Game& game = LoadMainScene();
    EXPECT_EQ(Named("Factor")->GetComponent<engine::Text>()->GetText(), "x3");
    for (int frame = 0; frame < 120; ++frame) {
        ASSERT_FALSE(BadgeShown()) << frame;
        RunFrames(1);
    }
    Press(ScreenMiddle());
    int shownFrames = 0;
    for (int frame = 0; frame < 180; ++frame) {
        ASSERT_EQ(BadgeShown(), game.IsBoosting()) << frame;
        shownFrames += BadgeShown();
        RunFrames(1);
    }
    // The scene's boost lasts 1.5 s: about 90 frames of badge, then none.
    EXPECT_NEAR(shownFrames, 90, 2);
    EXPECT_FALSE(BadgeShown());
}
