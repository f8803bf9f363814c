#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "support/ShippedSceneWorld.h"

// On a small phone held upright (390x844 CSS pixels) every label of the shipped scene, the hidden ones
// too (hints, popups), is drawn at least 12 pixels high.
namespace {
constexpr float SmallestTextPixels = 12.0f;

class ShippedTextSizeTest : public ShippedSceneWorld {
protected:
    // The label's line height on screen: its font size in canvas units, times its canvas's scale and
    // the scale of the objects between them.
    static float PixelSize(const engine::Text& text) {
        const engine::Canvas* canvas = engine::Canvas::Of(text.Object());
        if (!canvas) return 0.0f;
        float scale = 1.0f;
        for (const engine::Transform* t = &text.Object().GetTransform(); t && &t->Object() != &canvas->Object();
             t = t->Parent())
            scale *= t->LocalScale().y;
        return text.FontSize() * canvas->ScaleFactor() * scale;
    }
};
}  // namespace

TEST_F(ShippedTextSizeTest, NoLabelIsSmallerThanTwelvePixelsOnASmallPortraitPhone) {
    screen().SetSize(390, 844);
    StartShippedGame();
    RunFrames(2);
    int labels = 0;
    for (const engine::Text* text : scene->FindObjectsOfType<engine::Text>(/*includeInactive=*/true)) {
        if (!engine::Canvas::Of(text->Object())) continue;
        ++labels;
        EXPECT_GE(PixelSize(*text), SmallestTextPixels)
            << "\"" << text->GetText() << "\" on " << text->Object().Name();
    }
    EXPECT_GE(labels, 20) << "the HUD, the hints and the popups were all looked at";
}
