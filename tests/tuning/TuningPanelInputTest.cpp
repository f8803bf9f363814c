/*
 * Checks who gets the input while the tuning panel is open: the panel or the game under it. The
 * fixture builds a small scene with one Parameters component and a button over the whole screen,
 * then adds the UI system and the panel. Frame delivers the events, records in latching members
 * what the game's input saw of them, and only then runs the frame, in which the button may count a
 * click. The tests compare those records for pointers and keys, and read the parameters back as
 * JSON to see what typing changed.
 */
#if FERRIS_TUNING_PANEL
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/rx/Subscription.h"
#include "engine/tuning/JsonFieldCollector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"
#include "game/Parameters.h"
#include "support/InputEvents.h"
#include "tuning/TuningPanel.h"

namespace {
using engine::InputEvent;
using engine::InputEventKind;
using engine::Key;

// The panel opens at (8, 8), 524 wide and 672 high on the 540x960 screen; a HUD button under it
// covers the whole screen, so any press the game gets is a click.
constexpr glm::vec2 OnPanel{270, 300};
// The panel spans y from 8 to 680, so 300 falls on it and 900 below it.
constexpr glm::vec2 BelowPanel{270, 900};

class TuningPanelInputTest : public testing::Test {
protected:
    TuningPanelInputTest() : _app(Settings()) {
        RegisterGameComponents();
        // The one component gives the panel fields to edit and gives Values() something to read
        // back.
        engine::SceneLoader::Build(_app.GetScene(),
                                   nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "Parameters",
                                       "components": [{"type": "Parameters", "_gondolaCapacity": 4}]}]})"),
                                   "test");
        MakeFullScreenButton();
        _app.AddSystem(std::make_unique<engine::UiSystem>());
        _app.AddSystem(std::make_unique<TuningPanel>(_app.GetScene(), "unused.scene.json", nullptr));
        panel = _app.FindSystem<TuningPanel>();
        panel->SetOpen(true);
        Frame({});  // the panel is drawn once before anything is pressed on it
    }

    static engine::ApplicationSettings Settings() {
        engine::ApplicationSettings settings;
        settings.headless = true;
        settings.needsDisplay = false;
        return settings;
    }

    void MakeFullScreenButton() {
        engine::SceneObject& canvas = _app.GetScene().CreateObject("HUD", nullptr);
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>().Refresh();
        engine::SceneObject& cover = _app.GetScene().CreateObject("Tap Anywhere", &canvas.GetTransform());
        auto& rect = cover.AddComponent<engine::RectTransform>();
        // Anchors at opposite corners of the parent and a zero size delta stretch the button over
        // the whole canvas.
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetSizeDelta({0, 0});
        cover.AddComponent<engine::UiImage>();
        // The callback holds a pointer to the fixture. The subscription is kept in a member
        // declared after _app, so it is destroyed before the application is.
        _click = cover.AddComponent<engine::Button>().OnClickAsObservable().Subscribe(
            [this](engine::Unit) { ++clicks; });
    }

    // One frame as the application runs it: the events of the frame, then the frame.
    void Frame(const std::vector<InputEvent>& events) {
        _app.GetWorld().GetInput().BeginFrame();
        for (const InputEvent& event : events) _app.DeliverInput(event);
        // Read after delivery and before the frame runs, while the events still count as this
        // frame's. These members only latch, so a press seen in one frame stays recorded over
        // later ones until a test resets it.
        gamePressed |= _app.GetWorld().GetInput().PointerPressedThisFrame();
        fingersSeen = std::max(fingersSeen, _app.GetWorld().GetInput().FingersDown());
        rSeen |= _app.GetWorld().GetInput().KeyPressedThisFrame(Key::R);
        _app.Loop().RunFrame(1.0f / 60.0f);
    }

    // Reflect hands the component's fields to the collector, so two snapshots can be compared key
    // by key.
    nlohmann::json Values() {
        engine::JsonFieldCollector collector;
        Parameters::I(_app.GetScene())->Reflect(collector);
        return collector.Values();
    }

    // Ctrl+clicks down the editor column, from below the Parameters header and its first checkbox,
    // until a field turns into a text box; its y, or -1.
    float OpenFirstTextField() {
        // Tries y = 110, 115 and so on up to 395 at x = 60 and stops at the first success, leaving
        // that field open for the caller.
        for (float y = 110; y < 400; y += 5) {
            Frame({KeyEvent(Key::Ctrl, true), Pointer(InputEventKind::PointerDown, {60, y}),
                   Pointer(InputEventKind::PointerUp, {60, y}), KeyEvent(Key::Ctrl, false)});
            // The click needs frames of its own to work through ImGui before EditingField can tell
            // whether a box opened.
            Frame({});
            Frame({});
            if (panel->EditingField()) return y;
        }
        return -1;
    }

    engine::Application _app;
    engine::Subscription _click;
    TuningPanel* panel = nullptr;
    int clicks = 0;
    bool gamePressed = false;
    int fingersSeen = 0;
    bool rSeen = false;
};
}  // namespace

TEST_F(TuningPanelInputTest, PressesThatStartOnTheOpenPanelNeverReachTheGame) {
    struct Case {
        const char* what;
        std::vector<std::vector<InputEvent>> frames;
    };
    // Each inner list is one frame. The second case puts press and release into the same frame,
    // and the third releases outside the panel, where the covering button would be hit.
    const Case cases[] = {
        {"a click on the panel",
         {{Pointer(InputEventKind::PointerDown, OnPanel)}, {Pointer(InputEventKind::PointerUp, OnPanel)}}},
        {"a click within one frame",
         {{Pointer(InputEventKind::PointerDown, OnPanel), Pointer(InputEventKind::PointerUp, OnPanel)}}},
        {"a drag from the panel onto the game",
         {{Pointer(InputEventKind::PointerDown, OnPanel)},
          {Pointer(InputEventKind::PointerMove, BelowPanel)},
          {Pointer(InputEventKind::PointerUp, BelowPanel)}}},
        {"a tap of a finger on the panel",
         {{Pointer(InputEventKind::FingerDown, OnPanel, 7)},
          {Pointer(InputEventKind::FingerUp, OnPanel, 7)}}},
    };
    for (const Case& c : cases) {
        // The records latch, so they are cleared here or one case would fail the ones after it.
        clicks = 0;
        gamePressed = false;
        fingersSeen = 0;
        for (const auto& frame : c.frames) Frame(frame);
        // An extra empty frame gives a click that arrives late the chance to be counted before the
        // checks.
        Frame({});
        EXPECT_FALSE(gamePressed) << c.what;
        EXPECT_EQ(fingersSeen, 0) << c.what;
        EXPECT_EQ(clicks, 0) << c.what;
    }
    // The counterpart to the cases above: it shows that the button does react, so their zero
    // clicks mean something. The last case left clicks at 0, hence 1 here.
    Frame({Pointer(InputEventKind::PointerDown, BelowPanel)});
    Frame({Pointer(InputEventKind::PointerUp, BelowPanel)});
    EXPECT_TRUE(gamePressed) << "a press beside the panel is the game's";
    EXPECT_EQ(clicks, 1);
    panel->SetOpen(false);
    Frame({Pointer(InputEventKind::PointerDown, OnPanel)});
    Frame({Pointer(InputEventKind::PointerUp, OnPanel)});
    // The count is not reset after the press below the panel, so this click makes it 2.
    EXPECT_EQ(clicks, 2) << "a closed panel takes nothing";
}

TEST_F(TuningPanelInputTest, KeysTypedIntoAPanelFieldGoToItAndNotToTheGame) {
    // The same key is first pressed with no field open, to prove that rSeen can become true at
    // all.
    Frame({KeyEvent(Key::R, true), KeyEvent(Key::R, false)});
    EXPECT_TRUE(rSeen) << "with no field being edited the game has the keyboard";
    rSeen = false;

    // Taken before the scan, so a value changed by the Ctrl+clicks themselves would be counted as
    // well.
    const nlohmann::json before = Values();
    ASSERT_GE(OpenFirstTextField(), 0) << "Ctrl+click turned no field into a text box";
    EXPECT_EQ(clicks, 0);
    // A real keyboard sends both a key event and text for a letter, so both are delivered. The
    // game must not see the key.
    Frame({KeyEvent(Key::R, true), Typed("r"), KeyEvent(Key::R, false)});
    // ImGui opens the box with the old value selected, so Backspace clears it and 7 becomes the
    // whole entry.
    Frame({KeyEvent(Key::Backspace, true), KeyEvent(Key::Backspace, false), Typed("7")});
    Frame({KeyEvent(Key::Enter, true), KeyEvent(Key::Enter, false)});
    // ImGui takes one change of a key a frame, so the keys of the frames above still trickle in.
    for (int i = 0; i < 6; ++i) Frame({});
    EXPECT_FALSE(rSeen) << "R reloads the game; typed into a field it must not";
    EXPECT_FALSE(panel->EditingField()) << "Enter ends the entry";

    const nlohmann::json after = Values();
    int changed = 0;
    for (auto it = after.begin(); it != after.end(); ++it) {
        // Fields that kept their value are passed over. What is left must be the single edited
        // field, now holding 7.
        if (before[it.key()] == it.value()) continue;
        ++changed;
        EXPECT_EQ(it.value().get<double>(), 7.0) << it.key();
    }
    EXPECT_EQ(changed, 1) << after.dump();

    // Enter closed the first box, so another has to be opened before F1 can be tried during an
    // edit.
    OpenFirstTextField();
    ASSERT_TRUE(panel->EditingField());
    Frame({KeyEvent(Key::F1, true), KeyEvent(Key::F1, false)});
    EXPECT_FALSE(panel->IsOpen()) << "F1 still reaches the game while a field is edited";
}
#endif
