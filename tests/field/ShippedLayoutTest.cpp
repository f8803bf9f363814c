#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <glm/gtc/constants.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "field/FieldCameraRig.h"
#include "support/GameWorld.h"
#include "wheel/Wheel.h"

// The shipped scene on the shapes of the phones it is played on: where its HUD and its wheel land
// on screen, in pixels from the top-left corner.
namespace {
struct PixelRect {
    float left, top, right, bottom;

    bool Overlaps(const PixelRect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

std::ostream& operator<<(std::ostream& out, const PixelRect& r) {
    return out << "[" << r.left << ", " << r.top << " .. " << r.right << ", " << r.bottom << "]";
}

struct Shape {
    int width, height, topInset;
};

std::ostream& operator<<(std::ostream& out, const Shape& s) {
    return out << s.width << "x" << s.height << " top inset " << s.topInset;
}

constexpr int MoneyPanelId = 520, IncomePanelId = 530;
constexpr int ButtonIds[] = {540, 550, 560};
constexpr float EdgeMargin = 8.0f;  // px

class ShippedLayoutTest : public GameWorld, public testing::WithParamInterface<Shape> {
protected:
    void Load(const Shape& shape) {
        engine::Screen::SetSize(shape.width, shape.height);
        engine::Screen::SetSafeAreaInsets(shape.topInset, 0, 0, 0);
        std::ifstream in(FERRIS_ASSET_DIR "/scenes/Main.scene.json");
        const nlohmann::json document = nlohmann::json::parse(in);
        for (const auto& built : engine::SceneLoader::BuildWithIds(*scene, document, "Main.scene.json"))
            objects[built.id] = built.object;
        ASSERT_EQ(nav->Rebuild(), "");
        game = scene->FindObjectOfType<Game>();
        rig = scene->FindObjectOfType<FieldCameraRig>();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(rig, nullptr);
        RunSeconds(0.5f);
    }

    PixelRect RectOf(int id) {
        auto* rect = objects.at(id)->GetComponent<engine::RectTransform>();
        engine::Canvas* canvas = engine::Canvas::Of(rect->Object());
        PixelRect r{1e9f, 1e9f, -1e9f, -1e9f};
        for (glm::vec3 corner : rect->WorldCorners()) {
            glm::vec2 p = canvas->WorldToScreenPoint(corner)->position;
            r = {std::min(r.left, p.x), std::min(r.top, p.y), std::max(r.right, p.x),
                 std::max(r.bottom, p.y)};
        }
        return r;
    }

    // The active wheel's rim with its bulbs, and a gondola hanging at every point of it, as the
    // camera shows them now.
    PixelRect WheelOnScreen() {
        Wheel& wheel = *game->ActiveField()->FerrisWheel()->Wheel();
        const engine::Transform& transform = wheel.GetTransform();
        const float rim = Wheel::OriginalRadius * transform.LossyScale().x * 1.04f;
        const float gondolaDrop = 3.05f * game->ActiveField()->FerrisWheel()->GetTransform().LossyScale().x;
        const engine::Camera& camera = *engine::Camera::Main();
        PixelRect r{1e9f, 1e9f, -1e9f, -1e9f};
        for (int i = 0; i < 72; ++i) {
            const float angle = glm::two_pi<float>() * i / 72.0f;
            const glm::vec3 onRim =
                transform.Position() + glm::vec3(std::cos(angle), std::sin(angle), 0) * rim;
            for (glm::vec3 point : {onRim, onRim - glm::vec3(0, gondolaDrop, 0)}) {
                glm::vec2 p = camera.WorldToScreenPoint(point).position;
                r = {std::min(r.left, p.x), std::min(r.top, p.y), std::max(r.right, p.x),
                     std::max(r.bottom, p.y)};
            }
        }
        return r;
    }

    std::vector<PixelRect> Hud() {
        std::vector<PixelRect> hud{RectOf(MoneyPanelId), RectOf(IncomePanelId)};
        for (int id : ButtonIds) hud.push_back(RectOf(id));
        return hud;
    }

    // A fresh scene for the next shape, in the order the fixture takes its own down.
    void TearDownScene() {
        loop.reset();
        scene.reset();
        objects.clear();
        engine::Time::Reset();
        scene = std::make_unique<engine::Scene>();
        loop = std::make_unique<engine::FrameLoop>(*scene);
        nav = std::make_unique<engine::NavSystem>(*scene);
        loop->AddSystem(tweens);
        loop->AddSystem(*nav);
        loop->AddSystem(tasks);
        loop->AddSystem(physics);
        loop->AddSystem(ui);
    }

    std::map<int, engine::SceneObject*> objects;
    FieldCameraRig* rig = nullptr;
};

const Shape PhoneShapes[] = {
    {540, 960, 0},   {540, 960, 47},   {390, 844, 0},     {390, 844, 47},    {360, 800, 0},
    {360, 800, 47},  {768, 1024, 0},   {768, 1024, 47},   {1080, 2340, 0},   {1080, 2340, 47},
    {1080, 2400, 0}, {1080, 2400, 47}, {1170, 2532, 141}, {1290, 2796, 177},
};
}  // namespace

TEST_P(ShippedLayoutTest, ButtonsStayInsideTheSafeAreaAndNothingOfTheHudCoversTheWheel) {
    const Shape shape = GetParam();
    Load(shape);
    const float safeTop = static_cast<float>(shape.topInset);
    for (int id : ButtonIds) {
        PixelRect button = RectOf(id);
        EXPECT_GE(button.left, EdgeMargin) << button;
        EXPECT_LE(button.right, shape.width - EdgeMargin) << button;
        EXPECT_LE(button.bottom, shape.height - EdgeMargin) << button;
        EXPECT_GE(button.top, safeTop + EdgeMargin) << button;
    }
    // The money and the income readings stay out of the notch.
    EXPECT_GE(RectOf(MoneyPanelId).top, safeTop + (shape.topInset > 0 ? EdgeMargin : 0.0f));
    const PixelRect wheel = WheelOnScreen();
    for (const PixelRect& rect : Hud())
        EXPECT_FALSE(rect.Overlaps(wheel)) << rect << " over the wheel " << wheel;
    EXPECT_GE(wheel.left, 0.0f) << wheel;
    EXPECT_LE(wheel.right, static_cast<float>(shape.width)) << wheel;
    // Fitted, not shrunk into a corner: the wheel keeps most of the room between the HUD bands.
    const float room = RectOf(ButtonIds[0]).top - RectOf(IncomePanelId).bottom;
    EXPECT_GT(wheel.bottom - wheel.top, 0.5f * room) << wheel;
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, ShippedLayoutTest, testing::ValuesIn(PhoneShapes));

namespace {
class ShippedExpandTest : public ShippedLayoutTest {};
}  // namespace

// Sampled every 0.1 s, as a player's eye would catch it, on the default window and a notched phone.
TEST_F(ShippedExpandTest, TheNewWheelAppearsInViewAndClearOfTheHudWhileTheCameraGlidesOut) {
    for (const Shape& shape : {Shape{540, 960, 0}, Shape{390, 844, 47}}) {
        SCOPED_TRACE(testing::Message() << shape);
        Load(shape);
        for (int level = 1; level < static_cast<int>(game->Fields().size()); ++level) {
            SCOPED_TRACE(testing::Message() << "expand to field " << level);
            game->Model().Money().SetValue(game->Model().RequiredMoneyToExpand().Value());
            RunFrames(2);
            const PixelRect expand = RectOf(ButtonIds[2]);
            const glm::vec3 before = engine::Camera::Main()->GetTransform().Position();
            Press({(expand.left + expand.right) / 2, (expand.top + expand.bottom) / 2});
            RunFrames(1);  // the release, which clicks
            ASSERT_EQ(game->ActiveFieldIndex(), level);
            EXPECT_TRUE(rig->IsGliding()) << "the glide starts with the purchase";
            glm::vec3 previous = before;
            float longestStep = 0.0f;
            for (int sample = 0; sample <= 16; ++sample) {
                const PixelRect wheel = WheelOnScreen();
                for (const PixelRect& rect : Hud())
                    EXPECT_FALSE(rect.Overlaps(wheel))
                        << "at " << sample * 0.1f << " s: " << rect << " over " << wheel;
                const glm::vec2 effect =
                    engine::Camera::Main()
                        ->WorldToScreenPoint(game->ActiveField()->ActivationEffectEmissionPoint()->Position())
                        .position;
                EXPECT_GT(effect.y, RectOf(IncomePanelId).bottom) << "at " << sample * 0.1f << " s";
                EXPECT_LT(effect.y, RectOf(ButtonIds[1]).top) << "at " << sample * 0.1f << " s";
                const glm::vec3 now = engine::Camera::Main()->GetTransform().Position();
                longestStep = std::max(longestStep, glm::length(now - previous));
                previous = now;
                RunSeconds(0.1f);
            }
            EXPECT_FALSE(rig->IsGliding());
            // The view already held this wheel; it moves out to make room for the next one, if any.
            const bool moreFieldsAhead = level + 1 < static_cast<int>(game->Fields().size());
            const float travel = glm::length(previous - before);
            if (moreFieldsAhead) {
                EXPECT_GT(travel, 1.0f) << "the camera moved out to the bigger wheel";
                // Eased, not a cut: no tenth of a second carries more than a third of the way.
                EXPECT_LT(longestStep, travel / 3.0f);
            }
        }
        TearDownScene();
    }
}
