/*
 * Checks in the shipped main scene that a running boost can be seen: a badge shows and pulses, and
 * the active wheel's bulbs glow and swell. A test loads the scene, presses the middle of the
 * screen or a button to start a boost, then steps frames by hand and reads the scene objects. The
 * bulb tests compare snapshots taken before, during and after the boost, so the first one has to
 * be taken before the press.
 */
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "field/Field.h"
#include "game/Parameters.h"
#include "support/MainSceneWorld.h"
#include "wheel/FerrisWheelContainer.h"

namespace {
class BoostCueTest : public MainSceneWorld {
protected:
    bool BadgeShown() { return Named("Boost Badge")->IsActiveInHierarchy(); }

    struct BulbLook {
        glm::vec3 emission, scale;
    };
    // Copies the values, so a snapshot stays as it was when the boost changes the bulbs later.
    // Snapshots are compared by index, which holds only while the hierarchy lists its renderers in
    // the same order.
    std::vector<BulbLook> ActiveWheelBulbs() {
        std::vector<BulbLook> bulbs;
        engine::SceneObject& wheel = game->ActiveField()->FerrisWheel()->Object();
        for (engine::Renderer* renderer : wheel.GetComponentsInChildren<engine::Renderer>())
            if (renderer->Object().Name().rfind("Bulb", 0) == 0)
                bulbs.push_back({glm::vec3(renderer->SharedMaterial()->GetColor("_EmissionColor")),
                                 renderer->Object().GetTransform().LocalScale()});
        return bulbs;
    }
};
}  // namespace

TEST_F(BoostCueTest, TheBadgeShowsTheFactorExactlyWhileABoostRuns) {
    Game& game = LoadMainScene();
    ASSERT_EQ(Parameters::I(*scene)->_boostMultiplier, 2.0f) << "the shipped boost doubles the wheel";
    EXPECT_EQ(Named("Factor")->GetComponent<engine::Text>()->GetText(), "x2");
    for (int frame = 0; frame < 120; ++frame) {
        ASSERT_FALSE(BadgeShown()) << frame;
        RunFrames(1);
    }
    Press(ScreenMiddle());
    int shownFrames = 0;
    // 180 frames are 3 s, twice the boost, so the badge is seen both showing and gone again.
    for (int frame = 0; frame < 180; ++frame) {
        ASSERT_EQ(BadgeShown(), game.IsBoosting()) << frame;
        shownFrames += BadgeShown();
        RunFrames(1);
    }
    // The scene's boost lasts 1.5 s: about 90 frames of badge, then none.
    EXPECT_NEAR(shownFrames, 90, 2);
    EXPECT_FALSE(BadgeShown());
}

TEST_F(BoostCueTest, TheWheelsBulbsGlowAndSwellDuringABoostAndThenLookAsBefore) {
    LoadMainScene();
    const std::vector<BulbLook> before = ActiveWheelBulbs();
    ASSERT_GE(before.size(), 8u);
    Press(ScreenMiddle());
    const std::vector<BulbLook> boosted = ActiveWheelBulbs();
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_GT(boosted[i].emission.r, before[i].emission.r * 1.5f) << i;
        EXPECT_GT(boosted[i].scale.x, before[i].scale.x * 1.2f) << i;
    }
    // A second tap while glowing keeps them as bright, not brighter.
    RunSeconds(0.5f);
    Press(ScreenMiddle());
    EXPECT_EQ(ActiveWheelBulbs()[0].emission, boosted[0].emission);
    // The second tap restarted the 1.5 s, so 2 s more outlast the boost. The look must then return
    // exactly, with no drift from growing and shrinking.
    RunSeconds(2.0f);
    const std::vector<BulbLook> after = ActiveWheelBulbs();
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].emission, before[i].emission) << i;
        EXPECT_EQ(after[i].scale, before[i].scale) << i;
    }
}

TEST_F(BoostCueTest, AnExpandDuringABoostMovesTheGlowToTheNewWheel) {
    Game& game = LoadMainScene();
    const std::vector<BulbLook> firstBefore = ActiveWheelBulbs();
    // Kept from before the expand, because ActiveField() is another field afterwards.
    engine::SceneObject& firstWheel = game.ActiveField()->FerrisWheel()->Object();
    game.Model().Money().SetValue(1000000);
    RunFrames(2);
    std::optional<glm::vec2> expand = PointOn(*game.ButtonsView()->ExpandButton());
    ASSERT_TRUE(expand);
    Press(*expand);
    RunFrames(2);
    ASSERT_EQ(game.ActiveFieldIndex(), 1);
    // No separate tap is needed: the press on the expand button started this boost.
    ASSERT_TRUE(game.IsBoosting());
    const std::vector<BulbLook> second = ActiveWheelBulbs();
    ASSERT_FALSE(second.empty());
    EXPECT_GT(second[0].scale.x, 1.2f * firstBefore[0].scale.x);
    // The first wheel is back as it was.
    for (engine::Renderer* renderer : firstWheel.GetComponentsInChildren<engine::Renderer>(true))
        if (renderer->Object().Name() == "Bulb 0") {
            EXPECT_EQ(renderer->Object().GetTransform().LocalScale(), firstBefore[0].scale);
        }
}

// Late in a long session the badge beats as smoothly as at the start: a float product of the clock
// would leave its phase in steps of whole beats.
TEST_F(BoostCueTest, TheBadgeBeatsSmoothlyAlsoAfterAMonthOfPlay) {
    // 3e6 s times 3 beats is 9e6, above 2^23, where neighbouring floats lie a whole 1 apart.
    clock().StartAt(3e6);
    LoadMainScene();
    Press(ScreenMiddle());
    engine::Transform& badge = Named("Boost Badge")->GetTransform();
    // 3 beats a second swelling the badge by 8%: a frame moves its scale by at most 0.013.
    float lowest = 2.0f, highest = 0.0f, largestStep = 0.0f, last = badge.LocalScale().x;
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames(1);
        const float scale = badge.LocalScale().x;
        lowest = std::min(lowest, scale), highest = std::max(highest, scale);
        // Frame 0 is left out, since the badge may jump there from its scale at the press.
        if (frame > 0) largestStep = std::max(largestStep, std::abs(scale - last));
        last = scale;
    }
    EXPECT_LT(largestStep, 0.015f);
    EXPECT_GT(highest - lowest, 0.06f) << "it beats";
}
