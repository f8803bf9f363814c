/*
 * Drives a button from code and checks its two outputs: the clicks that reach a subscriber and the
 * colour its target graphic is drawn with. The fixture puts an image and a button on one canvas
 * element and counts clicks through a subscription. Tests change the button's state and then
 * compare DrawColor, which carries the look of that state, with the base colour given to the
 * image.
 */
#include <gtest/gtest.h>

#include <glm/common.hpp>

#include "UiTestWorld.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"

using engine::Button;
using engine::ButtonState;

namespace {
class ButtonTest : public UiTestWorld {
protected:
    ButtonTest() {
        engine::Canvas& canvas = MakeCanvas();
        auto& object = MakeElement(canvas.Object(), {}).Object();
        // The tests expect the button to tint this image without a call to SetTargetGraphic, so it
        // is already on the object when the button is added.
        image = &object.AddComponent<engine::UiImage>();
        image->SetColor(BaseColor);
        button = &object.AddComponent<Button>();
        subscription = button->OnClickAsObservable().Subscribe([this](engine::Unit) { ++clicks; });
    }

    static constexpr glm::vec4 BaseColor{0.1f, 0.7f, 0.3f, 1.0f};
    // Distance between the strongest and weakest channel, zero for any grey. BaseColor gives 0.7 -
    // 0.1 = 0.6, so the disabled look has to stay under 0.12.
    static float Spread(glm::vec4 c) {
        return glm::max(c.r, glm::max(c.g, c.b)) - glm::min(c.r, glm::min(c.g, c.b));
    }
    // Weighted sum in which green counts most, as it does to the eye. BaseColor comes to about
    // 0.475, so the disabled look has to stay under about 0.38.
    static float Brightness(glm::vec4 c) { return c.r * 0.299f + c.g * 0.587f + c.b * 0.114f; }

    engine::UiImage* image = nullptr;
    Button* button = nullptr;
    engine::Subscription subscription;
    int clicks = 0;
};
}  // namespace

TEST_F(ButtonTest, ClicksAreDeliveredOnlyWhileInteractableActiveAndEnabled) {
    button->Click();
    EXPECT_EQ(clicks, 1);
    // One condition is switched off at a time and restored before the next, so each missing click
    // has a single cause. The final count of 2 also shows that blocked clicks are not saved up and
    // delivered later.
    button->SetInteractable(false);
    button->Click();
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);
    button->SetEnabled(false);
    button->Click();
    EXPECT_EQ(clicks, 1);
    button->SetEnabled(true);
    button->Object().SetActive(false);
    button->Click();
    EXPECT_EQ(clicks, 1);
    button->Object().SetActive(true);
    button->Click();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, DisabledLookIsGreyedAndDesaturatedAndComesBackWhenInteractableAgain) {
    EXPECT_EQ(image->DrawColor(), BaseColor);
    button->SetInteractable(false);
    EXPECT_EQ(button->State(), ButtonState::Disabled);
    glm::vec4 disabled = image->DrawColor();
    EXPECT_LT(Spread(disabled), Spread(BaseColor) * 0.2f) << "nearly grey";
    EXPECT_LT(Brightness(disabled), Brightness(BaseColor) * 0.8f) << "dimmer";
    EXPECT_EQ(disabled.a, BaseColor.a);
    EXPECT_EQ(image->Color(), BaseColor) << "the graphic's own colour is untouched";

    button->SetInteractable(true);
    EXPECT_EQ(image->DrawColor(), BaseColor);
}

TEST_F(ButtonTest, PressedLookTintsTheTargetGraphicWhileHeld) {
    button->SetHeld(true);
    EXPECT_EQ(button->State(), ButtonState::Pressed);
    EXPECT_LT(Brightness(image->DrawColor()), Brightness(BaseColor));
    button->SetHeld(false);
    EXPECT_EQ(image->DrawColor(), BaseColor);

    button->SetInteractable(false);
    button->SetHeld(true);
    EXPECT_EQ(button->State(), ButtonState::Disabled) << "a disabled button cannot be held";
}

TEST_F(ButtonTest, TargetGraphicCanBeAnotherObjectsAndTheOldOneLosesTheLook) {
    auto& icon = MakeElement(button->Object(), {}).Object().AddComponent<engine::UiImage>();
    icon.SetColor(BaseColor);
    button->SetInteractable(false);
    // The button is already disabled when the target changes, so the swap itself must clear the
    // tint on the old image and apply it to the new one, with no further state change to trigger
    // it.
    button->SetTargetGraphic(&icon);
    EXPECT_EQ(image->DrawColor(), BaseColor);
    EXPECT_NE(icon.DrawColor(), BaseColor);
}
