/*
 * Builds a small HUD from a JSON document and checks what its three views show: label text, price
 * colour and the scale of the money label and a button. The fixture's constructor loads the scene
 * and runs a frame, so each test starts with views it can use at once. A test then sets a value or
 * clicks a button and reads the outcome from the text, colour or transform. Scale changes play out
 * over time, so those tests run frames or seconds before they look.
 */
#include <gtest/gtest.h>

#include "engine/assets/SceneLoader.h"
#include "engine/tween/TweenSystem.h"
#include "game/ControlButtonsView.h"
#include "game/GameComponents.h"
#include "game/MoneyCountView.h"
#include "game/ProfitSpeedView.h"
#include "support/TestWorld.h"

namespace {
using nlohmann::json;

json Label(int id, int parent) {
    return {
        {"id", id}, {"parent", parent}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}};
}
json PressButton(int id, int parent) {
    return {
        {"id", id}, {"parent", parent}, {"components", {{{"type", "RectTransform"}}, {{"type", "Button"}}}}};
}

class HudViewsTest : public TestWorld {
protected:
    HudViewsTest() {
        RegisterGameComponents();
        // The loop has to step the tweens, or running frames would not move the animations that
        // the tests wait for.
        loop->AddSystem(tweens);
        // The numbers in the view fields are object ids: 2 and 3 are labels under the HUD, 4 to 6
        // the buttons, and 7 to 9 the price labels, each a child of its button. An id changed here
        // must change in both places.
        json document = {{"objects",
                          {{{"id", 1},
                            {"name", "HUD"},
                            {"components",
                             {{{"type", "MoneyCountView"}, {"_countText", 2}},
                              {{"type", "ProfitSpeedView"}, {"_speedText", 3}},
                              {{"type", "ControlButtonsView"},
                               {"_addButton", 4},
                               {"_mergeButton", 5},
                               {"_expandButton", 6},
                               {"_addRequiredMoneyText", 7},
                               {"_mergeRequiredMoneyText", 8},
                               {"_expandRequiredMoneyText", 9},
                               {"_activeTextColor", "#FFFFFF"},
                               {"_inactiveTextColor", "#808080"}}}}},
                           Label(2, 1),
                           Label(3, 1),
                           PressButton(4, 1),
                           PressButton(5, 1),
                           PressButton(6, 1),
                           Label(7, 4),
                           Label(8, 5),
                           Label(9, 6)}}};
        // The HUD is the first object listed, so its three views are found on the first one built.
        auto built = engine::SceneLoader::Build(*scene, document, "hud");
        money = built[0]->GetComponent<MoneyCountView>();
        speed = built[0]->GetComponent<ProfitSpeedView>();
        buttons = built[0]->GetComponent<ControlButtonsView>();
        RunFrames(1);
    }
    engine::TweenSystem tweens;
    MoneyCountView* money;
    ProfitSpeedView* speed;
    ControlButtonsView* buttons;
};
}  // namespace

TEST_F(HudViewsTest, MoneyPunchesOnlyWhenItRises) {
    engine::Transform& label = money->CountText()->GetTransform();
    struct Step {
        int64_t count;
        const char* text;
        bool punches;
    };
    // Each count is judged against the one before it: 300 after 300 and 50 after 300 are no rise,
    // 1500 after 50 is. The very first count does not punch either, as it has nothing to rise
    // from.
    const Step steps[] = {{300, "$300", false},
                          {300, "$300", false},
                          {50, "$50", false},
                          {1500, "$1.50K", true},
                          {-150, "$-150", false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        money->SetCount(step.count);
        EXPECT_EQ(money->CountText()->GetText(), step.text);
        // Three frames land in the middle of a punch; the 0.2 s further down let it finish, so the
        // next step starts from the rest scale.
        RunFrames(3);
        EXPECT_EQ(label.LocalScale() != glm::vec3(1.0f), step.punches);
        RunSeconds(0.2f);
        EXPECT_EQ(label.LocalScale(), glm::vec3(1.0f)) << "a punch ends where it started";
    }
}

TEST_F(HudViewsTest, MoneyCollectedAtOnceCountsUpToItsAmountAndPunchesThere) {
    money->SetCount(1000);
    // The count-up is set going before the new amount arrives, which is why the next SetCount
    // leaves the label at the old sum.
    money->CountUpFrom(1000, 1.2f);
    money->SetCount(101000);
    EXPECT_EQ(money->CountText()->GetText(), "$1.00K") << "it starts where the money stood";
    RunSeconds(0.6f);
    const std::string midway = money->CountText()->GetText();
    EXPECT_NE(midway, "$1.00K");
    EXPECT_NE(midway, "$101K");
    EXPECT_TRUE(money->IsCountingUp());
    money->SetCount(101500);  // a fare lands on the way
    // 0.6 s and 0.7 s make 1.3 s, just past the 1.2 s asked for: the fare moves the target but
    // does not restart the time. The end is 101500, which three digits round to $102K.
    RunSeconds(0.7f);
    EXPECT_FALSE(money->IsCountingUp());
    EXPECT_EQ(money->CountText()->GetText(), "$102K");
    RunFrames(2);
    EXPECT_NE(money->CountText()->GetTransform().LocalScale(), glm::vec3(1.0f)) << "the punch at the end";
}

TEST_F(HudViewsTest, SpeedReadsDollarsPerSecond) {
    speed->SetSpeed(0);
    EXPECT_EQ(speed->SpeedText()->GetText(), "$0/sec");
    // Below a thousand the speed is shown in whole dollars, with 12.5 rounded up to 13.
    speed->SetSpeed(12.5f);
    EXPECT_EQ(speed->SpeedText()->GetText(), "$13/sec");
    speed->SetSpeed(12500);
    EXPECT_EQ(speed->SpeedText()->GetText(), "$12.5K/sec");
}

TEST_F(HudViewsTest, PriceLabelsShowThePriceOrMax) {
    buttons->SetRequiredMoneyToAdd(270, false);
    EXPECT_EQ(buttons->AddPriceText()->GetText(), "$270");
    // The price is the same 270 as before, so only the flag can turn the label to MAX.
    buttons->SetRequiredMoneyToAdd(270, true);
    EXPECT_EQ(buttons->AddPriceText()->GetText(), "MAX");
    buttons->SetRequiredMoneyToExpand(11500, false);
    EXPECT_EQ(buttons->ExpandPriceText()->GetText(), "$11.5K");
    buttons->SetRequiredMoneyToMerge(650, false);
    EXPECT_EQ(buttons->MergePriceText()->GetText(), "$650");
}

TEST_F(HudViewsTest, DisabledButtonIgnoresClicksAndGreysItsPrice) {
    int clicks = 0;
    auto subscription = buttons->OnClickMergeButtonAsObservable().Subscribe([&](engine::Unit) { ++clicks; });
    buttons->SetCanMerge(false);
    buttons->MergeButton()->Click();
    EXPECT_EQ(clicks, 0);
    // 128/255 in each channel is the #808080 given as the inactive colour in the fixture's
    // document.
    EXPECT_EQ(buttons->MergePriceText()->Color(), glm::vec4(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1));
    buttons->SetCanMerge(true);
    buttons->MergeButton()->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(buttons->MergePriceText()->Color(), glm::vec4(1));
}

TEST_F(HudViewsTest, QuickClicksNeverLeaveTheButtonOffItsRestScale) {
    engine::Transform& add = buttons->AddButton()->GetTransform();
    buttons->AddButton()->Click();
    RunFrames(1);
    EXPECT_LT(add.LocalScale().x, 1.0f) << "the press shrinks the button first";
    // This click lands while the first press is still animating. If the shrunken scale were taken
    // as the one to return to, the button would stay small.
    buttons->AddButton()->Click();
    RunSeconds(0.3f);
    EXPECT_EQ(add.LocalScale(), glm::vec3(1.0f));
}
