#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <glm/gtc/constants.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "field/FieldCameraRig.h"
#include "field/ProfitEffect.h"
#include "field/ProfitEffectContainer.h"
#include "guests/Guest.h"
#include "guests/GuestQueue.h"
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
        screen().SetSize(shape.width, shape.height);
        screen().SetSafeAreaInsets(shape.topInset, 0, 0, 0);
        std::ifstream in(FERRIS_ASSET_DIR "/scenes/Main.scene.json");
        const nlohmann::json document = nlohmann::json::parse(in);
        for (const auto& built : engine::SceneLoader::BuildWithIds(*scene, document, "Main.scene.json"))
            objects[built.id] = built.object;
        ASSERT_EQ(nav->Rebuild().Error(), "");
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
        const engine::Camera& camera = *engine::Camera::Main(*scene);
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
        objects.clear();
        NewWorld();
        BindSystems();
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
constexpr int QueueGuestsInView = 5;
constexpr float GuestHeight = 2.2f;  // world units, the shipped guests at their scale
constexpr int MuteButtonId = 2310;

// How the room between the HUD's top and its buttons is used, as shares of the screen's height.
struct Framing {
    float sky;  // empty sky between the HUD above and the wheel's top
    float ground;  // ground between what stands on it in front (the stand's feet, the plaza, the guests
                   // in line) and the buttons
    bool queueHeadsShown;  // the first guests of every open queue, feet to head, above the buttons
};

class ShippedFramingTest : public ShippedLayoutTest {
protected:
    glm::vec2 OnScreen(glm::vec3 world) const {
        return engine::Camera::Main(*scene)->WorldToScreenPoint(world).position;
    }

    Framing Measure() {
        const float height = static_cast<float>(screen().Height());
        float hudBottom = 0.0f;
        for (int id : {MoneyPanelId, IncomePanelId, MuteButtonId}) hudBottom = std::max(hudBottom, RectOf(id).bottom);
        float buttonsTop = 1e9f;
        for (int id : ButtonIds) buttonsTop = std::min(buttonsTop, RectOf(id).top);
        FerrisWheelContainer& wheel = *game->ActiveField()->FerrisWheel();
        float frontmost = OnScreen(wheel.Stand()->GroundPosition()).y;
        frontmost = std::max(frontmost, OnScreen(game->ActiveField()->ActivationEffectEmissionPoint()->Position()).y);
        bool shown = true;
        for (int q = 0; q <= game->ActiveFieldIndex(); ++q) {
            const GuestQueue& queue = *game->GuestQueues()[q];
            for (int slot = 0; slot < QueueGuestsInView; ++slot) {
                const glm::vec3 feet = queue.SlotPosition(slot);
                const glm::vec2 low = OnScreen(feet), high = OnScreen(feet + glm::vec3(0, GuestHeight, 0));
                shown = shown && low.y < buttonsTop && high.y > hudBottom && low.x > 0 && low.x < screen().Width();
            }
            for (const engine::Ref<Guest>& guest : queue.WaitingGuests())
                if (guest) frontmost = std::max(frontmost, std::min(OnScreen(guest->GetTransform().Position()).y, buttonsTop));
        }
        return {(WheelOnScreen().top - hudBottom) / height, (buttonsTop - frontmost) / height, shown};
    }

    void Expand() {
        game->Model().Money().SetValue(game->Model().RequiredMoneyToExpand().Value());
        RunFrames(2);
        const PixelRect expand = RectOf(ButtonIds[2]);
        Press({(expand.left + expand.right) / 2, (expand.top + expand.bottom) / 2});
        RunFrames(1);  // the release, which clicks
    }
};

const Shape FramedShapes[] = {{390, 844, 0}, {390, 844, 47}, {360, 800, 0},
                              {360, 800, 47}, {768, 1024, 0}, {768, 1024, 47}};
}  // namespace

// Every field as it settles after its Expand: the wheel's top near the HUD, the queue's first guests in
// view above the buttons, and not much bare ground between them and the buttons.
TEST_P(ShippedFramingTest, EveryFieldFillsTheRoomBetweenTheHudAndTheButtonsWithItsQueueInView) {
    const Shape shape = GetParam();
    Load(shape);
    for (int level = 0; level < static_cast<int>(game->Fields().size()); ++level) {
        SCOPED_TRACE(testing::Message() << "field " << level + 1);
        if (level > 0) Expand();
        ASSERT_EQ(game->ActiveFieldIndex(), level);
        RunSeconds(4.0f);  // the glide ends and the new queue lines up
        ASSERT_FALSE(rig->IsGliding());
        const Framing framing = Measure();
        std::printf("%dx%d inset %d field %d: sky %.1f%%, ground %.1f%%\n", shape.width, shape.height,
                    shape.topInset, level + 1, 100 * framing.sky, 100 * framing.ground);
        EXPECT_GE(framing.sky, 0.0f);
        EXPECT_LE(framing.sky, 0.12f);
        EXPECT_LE(framing.ground, 0.15f);
        EXPECT_TRUE(framing.queueHeadsShown);
        const PixelRect wheel = WheelOnScreen();
        EXPECT_GE(wheel.left, 0.0f) << wheel;
        EXPECT_LE(wheel.right, static_cast<float>(shape.width)) << wheel;
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, ShippedFramingTest, testing::ValuesIn(FramedShapes));

namespace {
class ShippedExpandTest : public ShippedFramingTest {};
}  // namespace

// Frame by frame from the purchase on, also late in a long session: the new wheel is on screen whole
// from the first frame it is drawn in, the old fare texts are gone, and the camera settles without a
// jump after the first frame.
TEST_P(ShippedExpandTest, TheNewWheelIsWhollyOnScreenFromTheFrameItAppearsWhileTheCameraGlidesIn) {
    const Shape shape = GetParam();
    clock().StartAt(shape.topInset > 0 ? 3e6 : 0.0);
    Load(shape);
    for (int level = 1; level < static_cast<int>(game->Fields().size()); ++level) {
        SCOPED_TRACE(testing::Message() << "expand to field " << level + 1);
        ProfitEffectContainer::I(*scene)->EmitAt(game->ActiveField()->FerrisWheel()->GetTransform().Position(), "+$1");
        Expand();
        ASSERT_EQ(game->ActiveFieldIndex(), level);
        EXPECT_TRUE(rig->IsGliding()) << "the glide starts with the purchase";
        for (ProfitEffect* text : ProfitEffectContainer::I(*scene)->Object().GetComponentsInChildren<ProfitEffect>())
            EXPECT_FALSE(text->Object().IsActiveSelf()) << "a text placed for the old view has finished";
        glm::vec3 previous = engine::Camera::Main(*scene)->GetTransform().Position();
        float longestStep = 0.0f, travel = 0.0f;
        for (int frame = 0; rig->IsGliding() || frame < 2; ++frame) {
            ASSERT_LT(frame, 200);
            const PixelRect wheel = WheelOnScreen();
            EXPECT_GE(wheel.left, 0.0f) << "frame " << frame << ": " << wheel;
            EXPECT_GE(wheel.top, 0.0f) << "frame " << frame << ": " << wheel;
            EXPECT_LE(wheel.right, static_cast<float>(shape.width)) << "frame " << frame << ": " << wheel;
            EXPECT_LE(wheel.bottom, static_cast<float>(shape.height)) << "frame " << frame << ": " << wheel;
            RunFrames(1);
            const glm::vec3 now = engine::Camera::Main(*scene)->GetTransform().Position();
            longestStep = std::max(longestStep, glm::length(now - previous));
            travel += glm::length(now - previous);
            previous = now;
        }
        EXPECT_GT(travel, 1.0f) << "the camera glides in";
        EXPECT_LT(longestStep, travel / 10.0f) << "eased, not a second cut";
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, ShippedExpandTest, testing::Values(Shape{540, 960, 0}, Shape{390, 844, 47}));

namespace {
class ShippedStandTest : public ShippedLayoutTest {
protected:
    void Buy(int buttonId, int price) {
        game->Model().Money().SetValue(price);
        RunFrames(2);
        const PixelRect button = RectOf(buttonId);
        Press({(button.left + button.right) / 2, (button.top + button.bottom) / 2});
        RunFrames(1);
    }

    std::vector<glm::vec3> GuestPositions() const {
        std::vector<glm::vec3> positions;
        for (engine::SceneObject* root : scene->RootObjects())
            for (Guest* guest : root->GetComponentsInChildren<Guest>())
                positions.push_back(guest->GetTransform().Position());
        return positions;
    }
};
}  // namespace

// Riders leave to the right, past the stand's front-right leg; queue three lines up beside the left.
// What a guest must not walk through is read from the stand's own boxes: its feet, its booth and the
// part of each slanting leg below a guest's head.
TEST_F(ShippedStandTest, GuestsWalkAroundTheStandsLegsFeetAndBoothOnEveryField) {
    constexpr float GuestHeight = 2.0f;  // world units, the shipped guests at their scale
    Load({540, 960, 0});
    for (int level = 0; level < static_cast<int>(game->Fields().size()); ++level) {
        SCOPED_TRACE(testing::Message() << "field " << level);
        if (level > 0) Buy(ButtonIds[2], game->Model().RequiredMoneyToExpand().Value());
        ASSERT_EQ(game->ActiveFieldIndex(), level);
        for (int i = 0; i < 6; ++i) Buy(ButtonIds[0], game->Model().RequiredMoneyToAdd().Value());
        struct Solid {
            std::string name;
            glm::vec3 center;  // of the ground footprint, or the leg's lowest point
            glm::vec3 axis;  // a leg's direction up along it; zero for a box standing on the ground
            glm::vec2 half;  // half extent in x and z (a leg: half its thickness)
        };
        std::vector<Solid> solids;
        for (engine::Renderer* renderer : game->ActiveField()
                                              ->FerrisWheel()
                                              ->Stand()
                                              ->Object()
                                              .GetComponentsInChildren<engine::Renderer>()) {
            const std::string name = renderer->Object().Name();
            const engine::Transform& t = renderer->GetTransform();
            const glm::vec3 size = renderer->Mesh().size * t.LossyScale();
            if (name.starts_with("Foot") || name == "Booth")
                solids.push_back({name, t.Position(), glm::vec3(0), {size.x / 2, size.z / 2}});
            else if (name.starts_with("Leg")) {
                const glm::vec3 axis = t.Rotation() * glm::vec3(0, 1, 0);
                solids.push_back({name, t.Position() - axis * (size.y / 2), axis, {size.x / 2, size.z / 2}});
            }
        }
        ASSERT_EQ(solids.size(), 9u);
        int samplesPastTheStand = 0;
        for (int sample = 0; sample < 400; ++sample) {
            if (sample % 10 == 0)
                game->Boost();  // a tap a second, so the first field's slow wheel comes round
            RunSeconds(0.1f);
            for (glm::vec3 guest : GuestPositions()) {
                if (guest.x > 9.0f * (1 + 0.25f * level)) ++samplesPastTheStand;
                for (const Solid& solid : solids) {
                    bool inside = false;
                    if (solid.axis == glm::vec3(0)) {
                        inside = std::abs(guest.x - solid.center.x) < solid.half.x &&
                                 std::abs(guest.z - solid.center.z) < solid.half.y;
                    } else {
                        for (float up = 0.0f; up <= GuestHeight; up += 0.25f) {
                            const glm::vec3 onLeg = solid.center + solid.axis * (up / solid.axis.y);
                            inside = inside || (std::abs(guest.x - onLeg.x) < solid.half.x &&
                                                std::abs(guest.z - onLeg.z) < solid.half.y);
                        }
                    }
                    EXPECT_FALSE(inside) << "guest at " << guest.x << ", " << guest.z << " inside "
                                         << solid.name << " at " << sample * 0.1f << " s";
                }
            }
        }
        EXPECT_GT(samplesPastTheStand, 50) << "riders left past the stand";
    }
}

// The buttons' press punch scales them for a moment; the view must not breathe with it.
TEST_F(ShippedLayoutTest, PressingAButtonDoesNotMoveTheCamera) {
    Load({540, 960, 0});
    const glm::vec3 before = engine::Camera::Main(*scene)->GetTransform().Position();
    const PixelRect add = RectOf(ButtonIds[0]);
    Press({(add.left + add.right) / 2, (add.top + add.bottom) / 2});
    for (int frame = 0; frame < 12; ++frame) {
        RunFrames(1);
        EXPECT_EQ(engine::Camera::Main(*scene)->GetTransform().Position(), before) << "frame " << frame;
    }
    EXPECT_EQ(ActiveWheel().GondolasCount(), 2) << "the press was a purchase";
}
