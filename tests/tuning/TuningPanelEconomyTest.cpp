/*
 * Drives the tuning panel in a headless game with clicks and typing, and checks that the add,
 * merge and expand levels and the gondola count come out unchanged. The fixture builds the
 * application, loads the main scene, adds the panel and opens it; after that the test moves only
 * through Frame, which delivers events and plays one frame. The test reads the model first, sweeps
 * a column of screen points, types into whichever field opens, and compares at the end.
 */
#if FERRIS_TUNING_PANEL
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/EngineSystems.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavSystem.h"
#include "field/Field.h"
#include "game/Game.h"
#include "game/GameComponents.h"
#include "support/InputEvents.h"
#include "tuning/TuningPanel.h"
#include "wheel/FerrisWheelContainer.h"

// The panel's economy section may only change the game the way playing does: levels are what the
// purchases made them, so no editor there may set one.
namespace {
using engine::InputEvent;
using engine::InputEventKind;
using engine::Key;

class TuningPanelEconomyTest : public testing::Test {
protected:
    // The order matters: component types are registered before the scene that names them is
    // loaded, and Game is looked up only once the scene holds it. The constant seed makes the
    // world's random draws repeat from run to run.
    TuningPanelEconomyTest() : _app(Settings()) {
        _app.GetWorld().GetRandom().Seed(1);
        RegisterGameComponents();
        engine::AddEngineSystems(_app.GetWorld());
        engine::SceneLoader::LoadSceneFile(_app.GetScene(), FERRIS_ASSET_DIR "/scenes/Main.scene.json");
        EXPECT_EQ(_app.FindSystem<engine::NavSystem>()->Rebuild().Error(), "");
        _app.AddSystem(std::make_unique<TuningPanel>(_app.GetScene(), "unused.scene.json", nullptr));
        panel = _app.FindSystem<TuningPanel>();
        game = _app.GetScene().FindObjectOfType<Game>();
        panel->SetOpen(true);
        Frame({});
    }
    ~TuningPanelEconomyTest() override {}

    static engine::ApplicationSettings Settings() {
        engine::ApplicationSettings settings;
        settings.headless = true;
        settings.needsDisplay = false;
        return settings;
    }

    // BeginFrame comes before the events, so they count as input of the frame that RunFrame then
    // plays.
    void Frame(const std::vector<InputEvent>& events) {
        _app.GetWorld().GetInput().BeginFrame();
        for (const InputEvent& event : events) _app.DeliverInput(event);
        _app.Loop().RunFrame(1.0f / 60.0f);
    }

    engine::Application _app;
    // Both pointers are borrowed from _app, which owns what they point to.
    TuningPanel* panel = nullptr;
    Game* game = nullptr;
};
}  // namespace

TEST_F(TuningPanelEconomyTest, NoEditorOfTheEconomySectionSetsALevel) {
    ASSERT_NE(game, nullptr);
    InGameModel& model = game->Model();
    const int add = model.AddLevel().Value(), merge = model.MergeLevel().Value(),
              expand = model.ExpandLevel().Value();
    const int gondolas = game->ActiveField()->FerrisWheel()->GondolasCount();
    // Upward from below the section, so a header that folds up moves only what was tried already;
    // every field that turns into a text box gets a 5.
    int typedInto = 0;
    // At a fixed x of 60 this tries 66 heights, 300 down to 40 in steps of 4.
    for (float y = 300; y >= 40; y -= 4) {
        Frame({KeyEvent(Key::Ctrl, true), Pointer(InputEventKind::PointerDown, {60, y}),
               Pointer(InputEventKind::PointerUp, {60, y}), KeyEvent(Key::Ctrl, false)});
        Frame({});
        if (!panel->EditingField()) continue;
        ++typedInto;
        // Selecting the old text first makes the 5 replace it instead of joining it.
        Frame({KeyEvent(Key::Ctrl, true), Typed("a"), KeyEvent(Key::Ctrl, false)});
        Frame({Typed("5")});
        Frame({KeyEvent(Key::Enter, true), KeyEvent(Key::Enter, false)});
        // Idle frames give an entered value time to reach the model before the next click.
        for (int i = 0; i < 4; ++i) Frame({});
    }
    // Without this check a sweep that opened no field would pass, since nothing would have
    // changed.
    EXPECT_GT(typedInto, 0) << "the scan reached no field at all";
    EXPECT_EQ(model.AddLevel().Value(), add);
    EXPECT_EQ(model.MergeLevel().Value(), merge);
    EXPECT_EQ(model.ExpandLevel().Value(), expand);
    EXPECT_EQ(game->ActiveField()->FerrisWheel()->GondolasCount(), gondolas);
}
#endif
