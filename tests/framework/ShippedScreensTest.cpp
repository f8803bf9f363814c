#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "field/EffectManager.h"
#include "framework/TurnPhoneCard.h"
#include "support/ShippedSceneWorld.h"
#include "wheel/Wheel.h"

// The shipped scene on the screens it is played on, phones both ways up, tablets, desktop windows and
// browsers, at one and two pixels per point.
namespace {
struct ScreenShape {
    int width, height;  // pixels
    float pixelsPerPoint;
    bool sideways;  // a phone held on its side
};

std::ostream& operator<<(std::ostream& out, const ScreenShape& s) {
    return out << s.width << "x" << s.height << " px at " << s.pixelsPerPoint << " px/pt";
}

const ScreenShape Shapes[] = {
    {390, 844, 1, false},  {360, 800, 1, false},  {320, 568, 1, false},   {768, 1024, 1, false},
    {780, 1688, 2, false}, {844, 390, 1, true},   {800, 360, 1, true},    {1688, 780, 2, true},
    {568, 320, 1, true},   {1024, 768, 1, false}, {1280, 800, 1, false},  {1920, 1080, 1, false},
    {2560, 1600, 2, false}, {2560, 1080, 1, false},
};

class ShippedScreensTest : public ShippedSceneWorld, public testing::WithParamInterface<ScreenShape> {
protected:
    void Use(const ScreenShape& shape) {
        screen().SetSize(shape.width, shape.height);
        screen().SetPixelsPerPoint(shape.pixelsPerPoint);
    }

    // Every label of the scene, shown or not, and a fare text, at the size the screen draws it.
    std::vector<std::pair<std::string, float>> TextPoints() {
        std::vector<std::pair<std::string, float>> sizes;
        for (engine::SceneObject* root : scene->RootObjects())
            for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(/*includeInactive=*/true)) {
                const engine::Canvas* canvas = engine::Canvas::Of(text->Object());
                EXPECT_EQ(canvas->EffectiveRenderMode(), engine::RenderMode::ScreenSpaceOverlay);
                // An overlay canvas's world is the screen's pixels.
                const float pixels = text->FontSize() * text->GetTransform().LossyScale().y;
                sizes.emplace_back(text->Object().Name() + " \"" + text->GetText() + "\"",
                                   pixels / screen().PixelsPerPoint());
            }
        return sizes;
    }

    glm::vec2 OnScreen(glm::vec3 world) const {
        return engine::Camera::Main(*scene)->WorldToScreenPoint(world).position;
    }
};
}  // namespace

TEST_P(ShippedScreensTest, NoTextIsSmallerThanTwelvePointsAndTheCardAsksToTurnOnlyASidewaysPhone) {
    const ScreenShape shape = GetParam();
    Use(shape);
    StartShippedGame();
    game->Boost();  // the badge
    EffectManager::I(*scene)->PlayProfitEffectAt(game->ActiveField()->FerrisWheel()->GetTransform().Position(), 100);
    RunSeconds(0.6f);  // the fare text has popped up to its full size
    int fareTexts = 0;
    for (const auto& [name, points] : TextPoints()) {
        fareTexts += name.rfind("Profit Effect", 0) == 0;
        EXPECT_GE(points, 12.0f) << name;
    }
    EXPECT_EQ(fareTexts, 1);
    TurnPhoneCard& card = *scene->FindObjectOfType<TurnPhoneCard>();
    EXPECT_EQ(card.IsShown(), shape.sideways);
    if (shape.sideways) return;
    // Not held sideways: the wheel stands in the room between the HUD bands, from top to bottom, and the
    // park's ground runs out to both sides of the screen.
    const Wheel& wheel = *game->ActiveField()->FerrisWheel()->Wheel();
    const glm::vec3 centre = wheel.GetTransform().Position();
    const float radius = Wheel::OriginalRadius * wheel.GetTransform().LossyScale().x;
    const float wheelHeight = OnScreen(centre - glm::vec3(0, radius, 0)).y - OnScreen(centre + glm::vec3(0, radius, 0)).y;
    EXPECT_GT(wheelHeight, 0.35f * shape.height);
    for (float x : {0.0f, static_cast<float>(shape.width)}) {
        const engine::Ray ray =
            engine::Camera::Main(*scene)->ScreenPointToRay({x, static_cast<float>(shape.height)});
        ASSERT_LT(ray.direction.y, 0.0f) << "the bottom corner sees the ground";
        const glm::vec3 ground = ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
        EXPECT_LT(std::max(std::abs(ground.x), std::abs(ground.z)), 200.0f) << "on the park's lawn at x " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ShippedScreensTest, testing::ValuesIn(Shapes));

// The card covers the buttons but the park plays on: the wheel turns, riders pay, and the card goes
// the moment the phone is upright again.
TEST_F(ShippedScreensTest, UnderTheCardTheParkPlaysOnAndTheButtonsTakeNoPresses) {
    Use({844, 390, 1, true});
    StartShippedGame();
    TurnPhoneCard& card = *scene->FindObjectOfType<TurnPhoneCard>();
    ASSERT_TRUE(card.IsShown());
    const float angle = game->ActiveField()->FerrisWheel()->Wheel()->Angle();
    SetMoney(1'000'000);
    RunFrames(2);
    engine::RectTransform& add = *game->ButtonsView()->AddButton()->Object().GetComponent<engine::RectTransform>();
    const engine::Canvas& hud = *engine::Canvas::Of(add.Object());
    glm::vec2 middle(0.0f);
    for (glm::vec3 corner : add.WorldCorners()) middle += 0.25f * hud.WorldToScreenPoint(corner)->position;
    input().PointerDown(middle);
    RunFrames(1);
    input().PointerUp(middle);
    RunFrames(1);
    EXPECT_EQ(ActiveWheel().GondolasCount(), 1) << "the press went to the card, not to Add";
    EXPECT_TRUE(game->IsBoosting()) << "a tap anywhere still boosts the wheel";
    RunSeconds(40.0f);
    EXPECT_NE(game->ActiveField()->FerrisWheel()->Wheel()->Angle(), angle);
    EXPECT_GT(game->Income(), 0) << "riders paid under the card";
    Use({390, 844, 1, false});
    RunFrames(1);
    EXPECT_FALSE(card.IsShown());
}
