#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "bench/GameTypesAtStartUp.h"
#include "engine/app/Application.h"
#include "engine/app/EngineSystems.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavSystem.h"
#include "engine/render/GlContext.h"
#include "engine/ui/Button.h"
#include "field/Field.h"
#include "game/ControlButtonsView.h"
#include "game/Game.h"
#include "guests/GuestQueue.h"
#include "wheel/FerrisWheelContainer.h"

// The shipped main scene, loaded as the program loads it, driven to its heaviest state: money given,
// every field opened and the last wheel filled through the real buttons, then played until every
// queue stands full and riders keep leaving through the exit. Headless by default; with a display
// every frame from full load on is also drawn offscreen (540x960). Drawing never touches the
// simulation, so the scene fills without it, in seconds rather than minutes of software rendering.
class MainSceneAtFullLoad {
public:
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    explicit MainSceneAtFullLoad(bool withDisplay = false, int samples = 1)
        : app(Settings(withDisplay, samples)) {
        app.GetWorld().GetRandom().Seed(1);
        if (withDisplay) {
            if (const engine::Status opened = app.OpenDisplay(); !opened)
                throw std::runtime_error("no GL context: " + opened.Error());
        }
        if (const engine::Status systems = engine::AddEngineSystems(app); !systems)
            throw std::runtime_error(systems.Error());
        engine::SceneLoader::LoadSceneFile(app.GetScene(),
                                           std::string(FERRIS_ASSET_DIR) + "/scenes/Main.scene.json");
        if (const engine::Status rebuilt = app.FindSystem<engine::NavSystem>()->Rebuild(); !rebuilt)
            throw std::runtime_error("navigation mesh: " + rebuilt.Error());
        Frames(2);
        game = app.GetScene().FindObjectOfType<Game>();
        game->Model().Money().SetValue(1'000'000'000);
        ControlButtonsView& buttons = *game->ButtonsView();
        while (!game->ExpandIsMaxLevel()) Press(*buttons.ExpandButton());
        while (!game->AddIsMaxLevel()) Press(*buttons.AddButton());
        // A full turn of the last wheel: every gondola has boarded, come round and let riders off;
        // then on until every queue stands full at once (a queue that has just sent riders aboard
        // refills within seconds).
        Frames(static_cast<int>(60.0f / FrameSeconds));
        for (int frame = 0; frame < static_cast<int>(60.0f / FrameSeconds) && !QueuesAreFull(); ++frame)
            Frame();
        if (!QueuesAreFull()) throw std::runtime_error("the main scene's queues did not fill");
        app.SetRenderHeadless(withDisplay);
    }

    void Frame() { Frames(1); }
    // A frame drawn and waited for until the GPU side has finished it.
    void FinishedFrame() {
        bool once = true;
        app.Run({[&] { return std::exchange(once, false); }, nullptr, [&] { app.Gl()->Finish(); }});
    }
    void Frames(int count) {
        int left = count;
        app.Run({[&] { return left-- > 0; }, nullptr, nullptr});
    }

    FerrisWheelContainer& ActiveWheel() const { return *game->ActiveField()->FerrisWheel(); }

    bool QueuesAreFull() const {
        for (const auto& queue : game->GuestQueues())
            if (static_cast<int>(queue->WaitingGuests().size()) < queue->Capacity() || queue->Capacity() == 0)
                return false;
        return true;
    }

    engine::Application app;
    Game* game = nullptr;

private:
    static engine::ApplicationSettings Settings(bool withDisplay, int samples) {
        engine::ApplicationSettings settings;
        settings.samples = samples;
        settings.headless = true;
        settings.needsDisplay = withDisplay;
        settings.headlessFrameSeconds = FrameSeconds;
        return settings;
    }

    // A click needs the button enabled, which the game refreshes once a frame.
    void Press(engine::Button& button) {
        Frame();
        button.Click();
        Frame();
    }
};
