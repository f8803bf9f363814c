/*
 * Checks when the tap hint comes and goes: it appears within a second of a new game, stays until
 * the first press and is left out of a restored park. The tests look at whether its scene object
 * is active and step frame by frame, so even a flash of one frame fails them. Two more check that
 * it blocks no presses and that its hand moves smoothly on a late clock.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ParkToRestore.h"
#include "game/TapHint.h"
#include "support/MainSceneWorld.h"

namespace {
class TapHintTest : public MainSceneWorld {
protected:
    // The object is looked up even while it is hidden, and a hidden parent counts as hidden too.
    bool HintShown() { return Named("Hint")->IsActiveInHierarchy(); }
};
}  // namespace

TEST_F(TapHintTest, TheHandShowsWhereToTapUntilTheFirstTapAndThenNeverAgain) {
    LoadMainScene();
    EXPECT_FALSE(HintShown());  // a moment to see the park first
    RunSeconds(1.0f);
    ASSERT_TRUE(HintShown());
    EXPECT_EQ(Named("Hint Label")->GetComponent<engine::Text>()->GetText(), "Tap to speed up!");
    // It waits for the player however long that takes, and the hand keeps tapping.
    engine::RectTransform& hand = *Named("Hint Hand")->GetComponent<engine::RectTransform>();
    // The extremes start at opposite ends, so the first frame sets both, and their distance after
    // ten seconds is the hand's full travel.
    float lowest = 1e9f, highest = -1e9f;
    for (int frame = 0; frame < 600; ++frame) {
        RunFrames(1);
        ASSERT_TRUE(HintShown());
        lowest = std::min(lowest, hand.AnchoredPosition().y);
        highest = std::max(highest, hand.AnchoredPosition().y);
    }
    EXPECT_GT(highest - lowest, 20.0f);

    Press(ScreenMiddle());
    EXPECT_FALSE(HintShown());
    EXPECT_TRUE(scene->FindObjectOfType<TapHint>()->Dismissed());
    for (int frame = 0; frame < 300; ++frame) {
        RunFrames(1);
        ASSERT_FALSE(HintShown());
    }
}

TEST_F(TapHintTest, ATapBeforeTheHintAppearsMeansItNeverDoes) {
    LoadMainScene();
    Press(ScreenMiddle());
    // The hint would be up after one second, so three seconds without it show that it is not
    // merely late.
    for (int frame = 0; frame < 180; ++frame) {
        RunFrames(1);
        ASSERT_FALSE(HintShown());
    }
}

TEST_F(TapHintTest, AParkThatComesBackFromItsSaveShowsNoHint) {
    ParkState park;
    park.money = 500;
    park.levels = {{"add", 1}, {"merge", 0}, {"expand", 0}};
    park.gondolas = {{glm::vec4(1.0f)}, {glm::vec4(0.5f, 0.5f, 1.0f, 1.0f)}};
    park.playedSeconds = 120.0;
    // The park must be in the registry before the game starts, so it is put there by the callback
    // passed to the load.
    LoadMainScene([&] { world->Registry<ParkToRestore>().park = park; });
    // Without this check, a game that ignored the park would be tested as if it had been restored.
    ASSERT_TRUE(game->IsRestored());
    for (int frame = 0; frame < 180; ++frame) {
        RunFrames(1);
        ASSERT_FALSE(HintShown());
    }
}

TEST_F(TapHintTest, TheHintCatchesNoPressesSoButtonsUnderItStillWork) {
    LoadMainScene();
    RunSeconds(1.0f);
    ASSERT_TRUE(HintShown());
    // A graphic that is a raycast target would take the press meant for a button beneath it, so
    // each one under the hint is checked.
    for (engine::Graphic* graphic : Named("Hint")->GetComponentsInChildren<engine::Graphic>())
        EXPECT_FALSE(graphic->RaycastTarget()) << graphic->Object().Name();
}

// Launched on a clock a month along, the hand still dips frame by frame, not in jumps.
TEST_F(TapHintTest, TheHandTapsSmoothlyOnALateClock) {
    // At 3e6 seconds neighbouring floats are 0.25 s apart. Time kept in a float would step only
    // about four times in the 60 frames below, far short of the 50 moves asked for.
    clock().StartAt(3e6);
    LoadMainScene();
    RunSeconds(1.0f);
    ASSERT_TRUE(HintShown());
    engine::RectTransform& hand = *Named("Hint Hand")->GetComponent<engine::RectTransform>();
    int moves = 0;
    float last = hand.AnchoredPosition().y;
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames(1);
        moves += hand.AnchoredPosition().y != last;
        last = hand.AnchoredPosition().y;
    }
    EXPECT_GT(moves, 50) << "the hand moves nearly every frame";
}
