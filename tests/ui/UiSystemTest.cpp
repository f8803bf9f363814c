/*
 * Drives the UI system with pointer events and whole frames, and checks which button gets a press,
 * when that becomes a click or a refusal, and what the rest of the frame sees of it. The fixture
 * adds the system to the test world's loop, and the buttons it makes count their clicks by name.
 * Input is queued first and takes effect when a frame runs, so the order of events, component
 * changes and frames is what most tests here are about.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "UiTestWorld.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

using engine::Button;
using engine::Input;

namespace {
// On the 540x960 screen the canvas has 1080x1920 units: button "left" is centred at screen
// (170, 480), "right" at (370, 480), each 150x75 pixels.
constexpr glm::vec2 LeftCentre{170, 480};
// Canvas x = 200 lies at (540 + 200) / 2 = 370 on the screen. The button covers x from 295 to 445,
// which leaves a gap of 50 pixels to the left one, which ends at 245.
constexpr glm::vec2 RightCentre{370, 480};
// Well above both buttons, whose top edge is at y = 442.5.
constexpr glm::vec2 Nowhere{270, 100};

enum class Step { Down, Move, Up };

// What is laid over the button under test, at the same place.
enum class Cover {
    LaterSibling,
    Child,
    InactiveButton,
    NonInteractableButton,
    Panel,
    NonRaycastPanel,
    FloatingLabel,
    OwnLabel
};

class UiSystemTest : public UiTestWorld {
protected:
    UiSystemTest() { loop->AddSystem(ui); }

    // The callback keeps the name as a bare pointer and turns it into a map key at each click, so
    // the text has to outlive the fixture; string literals do.
    Button& MakeButton(engine::SceneObject& parent, glm::vec2 anchoredPosition, const char* name) {
        auto& rect =
            MakeElement(parent, {.anchoredPosition = anchoredPosition, .sizeDelta = {300, 150}}, name);
        rect.Object().AddComponent<engine::UiImage>();
        auto& button = rect.Object().AddComponent<Button>();
        _subscriptions.push_back(
            button.OnClickAsObservable().Subscribe([this, name](engine::Unit) { ++clicks[name]; }));
        return button;
    }

    // Runs a frame after the event, so each step is seen by itself. A test that wants two events
    // in one frame has to go to the input directly.
    void Pointer(Step step, glm::vec2 at) {
        if (step == Step::Down) input().PointerDown(at);
        if (step == Step::Move) input().PointerMove(at);
        if (step == Step::Up) input().PointerUp(at);
        RunFrames(1);
    }
    void Tap(glm::vec2 at) {
        Pointer(Step::Down, at);
        Pointer(Step::Up, at);
    }

    // Puts one more element over the button's centre. Covers that are buttons count their clicks
    // as "over"; panels and labels count nothing, so they show only in whether the button below
    // still gets its click.
    void AddCover(Cover cover, engine::SceneObject& canvas, Button& under) {
        // In pixels the panel reaches from x = 20 to 320 and from y = 180 to 780, so it hides the
        // whole left button.
        UiPlacement panel{.anchoredPosition = {-200, 0}, .sizeDelta = {600, 600}};
        switch (cover) {
            case Cover::LaterSibling:
                MakeButton(canvas, {-200, 0}, "over");
                break;
            case Cover::Child:
                // Placed relative to its parent, so an offset of zero is the parent's centre, the
                // same spot that the siblings reach with -200.
                MakeButton(under.Object(), {0, 0}, "over");
                break;
            case Cover::InactiveButton:
                MakeButton(canvas, {-200, 0}, "over").Object().SetActive(false);
                break;
            case Cover::NonInteractableButton:
                MakeButton(canvas, {-200, 0}, "over").SetInteractable(false);
                break;
            case Cover::Panel:
                MakeElement(canvas, panel).Object().AddComponent<engine::UiImage>();
                break;
            case Cover::NonRaycastPanel:
                MakeElement(canvas, panel).Object().AddComponent<engine::UiImage>().SetRaycastTarget(false);
                break;
            case Cover::FloatingLabel:
                // The raycast flag keeps its default here, while the own label below turns it on,
                // so there the press does hit the text and has to be handed on to the button
                // around it.
                MakeElement(canvas, panel).Object().AddComponent<engine::Text>().SetText("+$10");
                break;
            case Cover::OwnLabel:
                MakeElement(under.Object(), {}).Object().AddComponent<engine::Text>().SetRaycastTarget(true);
                break;
        }
    }

    engine::UiSystem ui;
    std::map<std::string, int> clicks;

private:
    // Declared after the click counts and so destroyed before them, as the callbacks write to
    // those counts.
    std::vector<engine::Subscription> _subscriptions;
};

struct Gesture {
    const char* name;
    std::vector<std::pair<Step, glm::vec2>> steps;
    int leftClicks;
    int rightClicks;
};
}  // namespace

TEST_F(UiSystemTest, ClickNeedsPressAndReleaseOverTheSameButton) {
    using S = Step;
    const Gesture gestures[] = {
        {"press and release on the button",
         {{S::Down, LeftCentre}, {S::Up, LeftCentre + glm::vec2(40, 20)}},
         1,
         0},
        {"press outside, release on the button", {{S::Down, Nowhere}, {S::Up, LeftCentre}}, 0, 0},
        {"press on the button, release outside", {{S::Down, LeftCentre}, {S::Up, Nowhere}}, 0, 0},
        {"press on one button, release on another", {{S::Down, LeftCentre}, {S::Up, RightCentre}}, 0, 0},
        {"drag off and back before releasing",
         {{S::Down, LeftCentre}, {S::Move, Nowhere}, {S::Move, LeftCentre}, {S::Up, LeftCentre}},
         1,
         0},
    };
    engine::Canvas& canvas = MakeCanvas();
    MakeButton(canvas.Object(), {-200, 0}, "left");
    MakeButton(canvas.Object(), {200, 0}, "right");
    // The buttons are shared by all the gestures. Each gesture ends with a release, so no held
    // press reaches the next one.
    for (const Gesture& gesture : gestures) {
        clicks.clear();
        for (auto [step, at] : gesture.steps) Pointer(step, at);
        // A name that was never clicked is not in the map, and looking it up adds it with a count
        // of 0.
        EXPECT_EQ(clicks["left"], gesture.leftClicks) << gesture.name;
        EXPECT_EQ(clicks["right"], gesture.rightClicks) << gesture.name;
    }
}

TEST_F(UiSystemTest, TapWithinOneFrameIsAClick) {
    engine::Canvas& canvas = MakeCanvas();
    MakeButton(canvas.Object(), {-200, 0}, "left");
    // Both events wait for the same frame. A system that looked only at whether the pointer is
    // down during the frame would miss the tap altogether.
    input().PointerDown(LeftCentre);
    input().PointerUp(LeftCentre);
    RunFrames(1);
    EXPECT_EQ(clicks["left"], 1);
}

TEST_F(UiSystemTest, ButtonThatIsNotInteractableDeliversNoClicks) {
    engine::Canvas& canvas = MakeCanvas();
    Button& button = MakeButton(canvas.Object(), {-200, 0}, "left");
    button.SetInteractable(false);
    Tap(LeftCentre);
    EXPECT_EQ(clicks["left"], 0);
    button.SetInteractable(true);
    Tap(LeftCentre);
    EXPECT_EQ(clicks["left"], 1);

    // Turned off while held: the release that follows is not a click.
    Pointer(Step::Down, LeftCentre);
    button.SetInteractable(false);
    // This frame is what lets the system see the button turned off. By the release it is
    // interactable again, so the lost press has to be remembered and not worked out from the state
    // at that moment.
    RunFrames(1);
    button.SetInteractable(true);
    Pointer(Step::Up, LeftCentre);
    EXPECT_EQ(clicks["left"], 1);
}

TEST_F(UiSystemTest, APressOnAButtonThatIsNotInteractableIsReportedAsRefusedOnce) {
    engine::Canvas& canvas = MakeCanvas();
    Button& left = MakeButton(canvas.Object(), {-200, 0}, "left");
    Button& right = MakeButton(canvas.Object(), {200, 0}, "right");
    // Declared before the subscriptions, so that the counts are still there for as long as the
    // callbacks that write to them.
    std::map<std::string, int> refused;
    std::vector<engine::Subscription> subscriptions;
    for (auto [button, name] : {std::pair{&left, "left"}, std::pair{&right, "right"}})
        subscriptions.push_back(button->OnRefusedPressAsObservable().Subscribe(
            [&refused, name = std::string(name)](engine::Unit) { ++refused[name]; }));
    left.SetInteractable(false);
    // A press held over several frames and released is one refusal, and no click.
    Pointer(Step::Down, LeftCentre);
    RunFrames(3);
    Pointer(Step::Up, LeftCentre);
    // An interactable button and an empty spot are pressed as well, to show that neither is
    // reported as refused.
    Tap(RightCentre);
    Tap(Nowhere);
    EXPECT_EQ(refused["left"], 1);
    EXPECT_EQ(refused["right"], 0);
    EXPECT_EQ(clicks["left"], 0);
    EXPECT_EQ(clicks["right"], 1);
    // An inactive button refuses nothing: it is not there to be pressed.
    left.Object().SetActive(false);
    Tap(LeftCentre);
    EXPECT_EQ(refused["left"], 1);
}

namespace {
// Turns its button off in the Update of a frame with a press, as a purchase that spends the money does.
struct OffOnPress : engine::Component {
    Button* button = nullptr;
    void Update() override {
        if (button && GetWorld().GetInput().PointerPressedThisFrame()) button->SetInteractable(false);
    }
};
}  // namespace

TEST_F(UiSystemTest, APressOnAButtonTurnedOffInThePressFrameIsRefusedAndOneTurnedOffLaterIsLost) {
    engine::Canvas& canvas = MakeCanvas();
    Button& left = MakeButton(canvas.Object(), {-200, 0}, "left");
    int refused = 0;
    engine::Subscription counted =
        left.OnRefusedPressAsObservable().Subscribe([&refused](engine::Unit) { ++refused; });
    auto& off = Make("off").AddComponent<OffOnPress>();
    off.button = &left;
    RunFrames(1);
    Pointer(Step::Down, LeftCentre);
    // The refusal has to be decided after the Update hooks, since it was an Update in this very
    // frame that turned the button off.
    EXPECT_EQ(refused, 1) << "in the frame of the press";
    Pointer(Step::Up, LeftCentre);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(clicks["left"], 0);

    // In the second half the button is turned off only after the press frame has ended. The press
    // was accepted by then, so it ends as neither a refusal nor a click.
    off.button = nullptr;
    left.SetInteractable(true);
    Pointer(Step::Down, LeftCentre);
    left.SetInteractable(false);
    RunFrames(1);
    Pointer(Step::Up, LeftCentre);
    EXPECT_EQ(refused, 1) << "a press the button took, lost a frame later";
    EXPECT_EQ(clicks["left"], 0);
}

namespace {
// Writes down, in order, what the frame's hooks and the press announcement see of the press.
struct PressWatcher : engine::Component {
    std::vector<std::string> seen;
    engine::Subscription announced;
    void Awake() override {
        announced = GetWorld().GetInput().OnPointerPressedAsObservable().Subscribe([this](engine::Unit) {
            seen.push_back(std::string("announced ") +
                           (GetWorld().GetInput().PressLandedOnButton() ? "on" : "off"));
        });
    }
    void FixedUpdate() override { seen.push_back(Saw("fixed")); }
    void Update() override { seen.push_back(Saw("update")); }
    std::string Saw(const char* hook) const {
        return std::string(hook) + (GetWorld().GetInput().PressLandedOnButton() ? " on" : " off");
    }
};
}  // namespace

TEST_F(UiSystemTest, APressIsResolvedAndAnnouncedBeforeTheFramesHooksWhichKnowWhetherAButtonGotIt) {
    engine::Canvas& canvas = MakeCanvas();
    MakeButton(canvas.Object(), {-200, 0}, "left");
    MakeButton(canvas.Object(), {200, 0}, "right").SetInteractable(false);
    auto& watcher = Make("watcher").AddComponent<PressWatcher>();
    // Whatever this first frame writes down is cleared at the start of each case.
    RunFrames(1);
    struct Case {
        const char* name;
        std::optional<glm::vec2> press;
        std::vector<std::string> seen;
    };
    // A button that refuses the press still counts as hit: the question is whether the press
    // landed on a button, not whether it will click. With no press there is no announcement at
    // all.
    const Case cases[] = {
        {"a press on a button", LeftCentre, {"announced on", "fixed on", "update on"}},
        {"a press a button refuses", RightCentre, {"announced on", "fixed on", "update on"}},
        {"a press beside the buttons", Nowhere, {"announced off", "fixed off", "update off"}},
        {"no press", std::nullopt, {"fixed off", "update off"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        watcher.seen.clear();
        if (c.press) input().PointerDown(*c.press);
        // A frame exactly one fixed step long gives one FixedUpdate, and so one "fixed" entry;
        // another length could give none or several.
        RunFrames(1, engine::Time::FixedDeltaTime);  // one physics step
        EXPECT_EQ(watcher.seen, c.seen);
        // Releases the pointer so that the next case starts with a new press. The entries of this
        // extra frame are cleared there as well.
        if (c.press) Pointer(Step::Up, *c.press);
    }
}

TEST_F(UiSystemTest, PressedLookLastsWhileThePointerIsHeldOverTheButton) {
    engine::Canvas& canvas = MakeCanvas();
    Button& button = MakeButton(canvas.Object(), {-200, 0}, "left");
    Pointer(Step::Down, LeftCentre);
    EXPECT_EQ(button.State(), engine::ButtonState::Pressed);
    RunFrames(3);
    EXPECT_EQ(button.State(), engine::ButtonState::Pressed);
    // Dragging off changes the look but does not end the press: coming back with the pointer still
    // down shows the button pressed again, and the release then clicks.
    Pointer(Step::Move, Nowhere);
    EXPECT_EQ(button.State(), engine::ButtonState::Normal);
    Pointer(Step::Move, LeftCentre);
    EXPECT_EQ(button.State(), engine::ButtonState::Pressed);
    Pointer(Step::Up, LeftCentre);
    // The pointer is still over the button after the release, so the look depends on the press and
    // not on the position alone.
    EXPECT_EQ(button.State(), engine::ButtonState::Normal);
    EXPECT_EQ(clicks["left"], 1);
}

namespace {
struct Layering {
    const char* name;
    Cover cover;
    int underClicks;
    int overClicks;
};
}  // namespace

TEST_F(UiSystemTest, TopmostElementUnderThePointerTakesThePress) {
    const Layering cases[] = {
        {"a later sibling lies on top", Cover::LaterSibling, 0, 1},
        {"a child lies over its parent", Cover::Child, 0, 1},
        {"an inactive cover lets the press through", Cover::InactiveButton, 1, 0},
        {"a cover that is not interactable still blocks", Cover::NonInteractableButton, 0, 0},
        {"a plain panel blocks", Cover::Panel, 0, 0},
        {"a panel that is not a raycast target does not", Cover::NonRaycastPanel, 1, 0},
        {"a floating label does not", Cover::FloatingLabel, 1, 0},
        {"a button's own label passes the press to it", Cover::OwnLabel, 1, 0},
    };
    // Each case builds its own canvas and switches it off at the end. Left active, the earlier
    // buttons would lie at the same place and could take the press.
    for (const Layering& layering : cases) {
        clicks.clear();
        engine::Canvas& canvas = MakeCanvas();
        Button& under = MakeButton(canvas.Object(), {-200, 0}, "under");
        AddCover(layering.cover, canvas.Object(), under);
        Tap(LeftCentre);
        EXPECT_EQ(clicks["under"], layering.underClicks) << layering.name;
        EXPECT_EQ(clicks["over"], layering.overClicks) << layering.name;
        canvas.Object().SetActive(false);
    }
}

// Points over the covers, the edges and the gaps between them, each asked for alone and all at once.
TEST_F(UiSystemTest, ButtonsAtManyPointsAreTheButtonsAtEachPoint) {
    for (Cover cover :
         {Cover::LaterSibling, Cover::Child, Cover::InactiveButton, Cover::Panel, Cover::OwnLabel}) {
        engine::Canvas& canvas = MakeCanvas();
        Button& under = MakeButton(canvas.Object(), {-200, 0}, "under");
        Button& beside = MakeButton(canvas.Object(), {200, 0}, "beside");
        AddCover(cover, canvas.Object(), under);
        RunFrames(1);
        std::vector<glm::vec2> points;
        // Makes 17 rows of 37 points. The rows at y = 442.5 and 517.5 fall exactly on the buttons'
        // top and bottom edges, where the two ways of asking could most easily disagree.
        for (float y = 380; y <= 580; y += 12.5f)
            for (float x = 0; x <= 540; x += 15) points.emplace_back(x, y);
        const std::vector<Button*> reached = ui.ButtonsAt(points);
        ASSERT_EQ(reached.size(), points.size());
        std::map<Button*, int> hits;
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(reached[i], ui.ButtonAt(points[i])) << "at " << points[i].x << ", " << points[i].y;
            // Points that reach no button are counted under the null key, which is how the gaps
            // are checked below.
            ++hits[reached[i]];
        }
        // Without these two checks the comparison would also pass if both ways of asking gave the
        // same answer everywhere.
        EXPECT_GT(hits[&beside], 0) << "the points reach the other button";
        EXPECT_GT(hits[nullptr], 0) << "and the gaps";
        canvas.Object().SetActive(false);
    }
}

TEST_F(UiSystemTest, OverlayCanvasLiesOverWorldCanvasesWhateverTheirSortingOrder) {
    engine::Canvas& overlay = MakeCanvas();
    MakeButton(overlay.Object(), {-200, 0}, "overlay");
    auto& eye = Make("camera");
    eye.GetTransform().SetLocalPosition({0, 0, -10});
    auto& camera = eye.AddComponent<engine::Camera>();
    engine::Canvas& world = MakeCanvas(engine::RenderMode::WorldSpace);
    // The higher sorting order would put the sign on top if the order alone decided.
    world.SetSortingOrder(10);
    world.GetTransform().SetLocalScale(glm::vec3(0.01f));
    Button& sign = MakeButton(world.Object(), {0, 0}, "sign");
    // At a scale of 0.01 the sign is 20 world units wide and high, which is meant to put it behind
    // the overlay button on the screen too. The second tap then has two candidates.
    sign.Object().GetComponent<engine::RectTransform>()->SetSizeDelta({2000, 2000});

    // The sign's centre comes out near the middle of the screen, right of the overlay button's
    // edge at x = 245, so this tap meets the sign alone.
    glm::vec2 signCentre = camera.WorldToScreenPoint(sign.GetTransform().Position()).position;
    Tap(signCentre);
    EXPECT_EQ(clicks["sign"], 1) << "a world-space button is hit through the main camera";
    Tap(LeftCentre);
    EXPECT_EQ(clicks["overlay"], 1);
    EXPECT_EQ(clicks["sign"], 1);
}

TEST_F(UiSystemTest, ButtonGoneDuringAPressOrItsClickIsSafe) {
    engine::Canvas& canvas = MakeCanvas();
    Button& popupButton = MakeButton(canvas.Object(), {-200, 0}, "popup");
    // The handler switches off the canvas that holds the button while that button is still
    // delivering its click.
    engine::Subscription hide =
        popupButton.OnClickAsObservable().Subscribe([&](engine::Unit) { canvas.Object().SetActive(false); });
    Tap(LeftCentre);
    EXPECT_EQ(clicks["popup"], 1);
    Tap(LeftCentre);
    EXPECT_EQ(clicks["popup"], 1) << "the popup hid itself";

    canvas.Object().SetActive(true);
    Pointer(Step::Down, LeftCentre);
    // The button is destroyed between press and release, so the system must no longer hold on to
    // it when the release comes. The reference popupButton must not be used from here on.
    scene->Destroy(popupButton.Object());
    RunFrames(1);
    Pointer(Step::Up, LeftCentre);
    EXPECT_EQ(ui.ButtonAt(LeftCentre), nullptr);
}

TEST_F(UiSystemTest, APressLandsWhereTheLayoutPutsTheButtonNowAlsoWithNothingDrawn) {
    engine::Canvas& canvas = MakeCanvas();
    engine::RectTransform& panel = MakeElement(canvas.Object(), {.sizeDelta = {600, 300}}, "panel");
    // Anchored to the panel's right edge: at screen x 345 now, at 445 once the panel is wider.
    auto& rect = MakeElement(panel.Object(),
                             {.anchorMin = {1, 0.5f},
                              .anchorMax = {1, 0.5f},
                              .anchoredPosition = {-150, 0},
                              .sizeDelta = {300, 150}},
                             "edge");
    rect.Object().AddComponent<engine::UiImage>();
    auto& button = rect.Object().AddComponent<Button>();
    int edgeClicks = 0;
    const engine::Subscription clicked =
        button.OnClickAsObservable().Subscribe([&](engine::Unit) { ++edgeClicks; });
    Tap({345, 480});
    ASSERT_EQ(edgeClicks, 1);
    panel.SetSizeDelta({1000, 300});
    RunFrames(2);
    // The moved button starts at 445 - 75 = 370 pixels, so the old spot at 345 is clear of it. A
    // hit here would mean the old layout was still in use.
    Tap({345, 480});
    EXPECT_EQ(edgeClicks, 1) << "the button has moved away";
    Tap({445, 480});
    EXPECT_EQ(edgeClicks, 2);
}
