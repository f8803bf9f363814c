#include "GameSession.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "engine/app/Application.h"
#include "engine/app/PlayerPrefs.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/GlContext.h"
#include "engine/render/ImGuiGlBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/ImGuiCanvasRenderer.h"
#include "engine/ui/UiSystem.h"
#include "Bot.h"
#include "RunReport.h"
#include "TraceWriter.h"
#include "field/ProfitPoint.h"
#include "game/Game.h"
#include "game/GameComponents.h"
#include "game/Parameters.h"
#include "guests/ExitGuestsController.h"
#include "guests/Guest.h"
#include "guests/GuestQueue.h"
#include "wheel/FerrisWheelContainer.h"
#include "wheel/Gondola.h"

namespace {
int Fail(const std::string& message) {
    std::fprintf(stderr, "ferris-park: %s\n", message.c_str());
    return 2;
}

// Whether the scene holds a component that reads Parameters::I() unchecked.
bool ReadsTuningTable(const engine::Scene& scene) {
    return scene.FindObjectOfType<Game>() || scene.FindObjectOfType<FerrisWheelContainer>() ||
           scene.FindObjectOfType<GuestQueue>() || scene.FindObjectOfType<ExitGuestsController>() ||
           scene.FindObjectOfType<ProfitPoint>() || scene.FindObjectOfType<Gondola>() ||
           scene.FindObjectOfType<Guest>();
}

// Order matters: fixed-step tweens move the arms before physics steps; frame tweens settle and
// walkers move before tasks resume; physics shows its interpolated poses before the world is
// drawn; the UI draws over the world (headless runs still lay it out and deliver clicks).
void AddEngineSystems(engine::Application& app) {
    app.AddSystem(std::make_unique<engine::TweenSystem>());
    app.AddSystem(std::make_unique<engine::NavSystem>(app.GetScene()));
    app.AddSystem(std::make_unique<engine::TaskScheduler>());
    app.AddSystem(std::make_unique<engine::PhysicsSystem>());
    std::unique_ptr<engine::CanvasRenderer> hud;
    if (app.HasDisplay()) {
        app.AddSystem(std::make_unique<engine::RenderSystem>(*app.Gl()));
        hud = std::make_unique<engine::ImGuiCanvasRenderer>(
            std::make_unique<engine::ImGuiGlBackend>(app.Gl()->Dialect()));
    }
    app.AddSystem(std::make_unique<engine::UiSystem>(std::move(hud)));
}
}  // namespace

int RunGameSession(const LaunchOptions& options) {
    if (options.seed)
        engine::Random::Seed(*options.seed);
    else
        engine::Random::SeedFromClock();
    RegisterGameComponents();

    engine::ApplicationSettings settings;
    settings.headless = options.headless;
    settings.windowSize = {options.width, options.height};
    settings.needsDisplay = !options.headless || !options.screenshotPath.empty();
    engine::Application app(settings);
    if (settings.needsDisplay) {
        std::string error;
        if (!app.OpenDisplay(error)) return Fail("no display: " + error);
    }
    engine::Screen::SetSafeAreaInsets(options.safeAreaTop, options.safeAreaBottom, options.safeAreaLeft,
                                      options.safeAreaRight);
    AddEngineSystems(app);
    try {
        engine::SceneLoader::LoadSceneFile(app.GetScene(), options.scenePath);
    } catch (const engine::LoadError& error) {
        return Fail(error.what());
    }
    // A reload builds the same ground again, so the mesh built here serves every later load too.
    if (std::string error = app.FindSystem<engine::NavSystem>()->Rebuild(); !error.empty())
        return Fail(options.scenePath + ": navigation mesh: " + error);

    if (!Parameters::I() && ReadsTuningTable(app.GetScene()))
        return Fail(options.scenePath +
                    ": no active object with Parameters, which the wheels, guests and game read");
    // Opened now so that a damaged store is set aside before play, not at its first use mid-game.
    engine::PlayerPrefs::Shared();

    Game* game = app.GetScene().FindObjectOfType<Game>();
    const bool watchesGame = options.bot != BotKind::None || !options.reportPath.empty() || !options.tracePath.empty();
    if (watchesGame && !game) return Fail(options.scenePath + ": --bot, --report and --trace need a scene with a Game");
    // Checked before play, so a long run never ends in a lost report or screenshot.
    for (const std::string* output : {&options.reportPath, &options.screenshotPath}) {
        std::string error;
        if (!output->empty() && !RunReport::CheckWritable(*output, error)) return Fail(error);
    }
    TraceWriter trace;
    if (!options.tracePath.empty()) {
        std::string error;
        if (!trace.Open(options.tracePath, error)) return Fail(error);
        trace.Attach(*game, app.GetScene().Name());
    }
    RunReport report;
    if (game) report.Attach(*game);
    std::unique_ptr<Bot> bot;
    if (game && options.bot != BotKind::None)
        bot = std::make_unique<Bot>(options.bot, *game, *app.FindSystem<engine::UiSystem>());

    // A headless screenshot without --seconds ends the run once it is written.
    const bool stopAfterScreenshot = options.headless && !options.seconds && !options.screenshotPath.empty();
    const std::optional<float> seconds = options.RunSeconds();
    bool screenshotDone = options.screenshotPath.empty();
    bool screenshotRequested = false;
    auto keepRunning = [&] {
        if (!screenshotRequested && engine::Time::FrameTime() + 1e-4f >= options.screenshotAt) {
            app.RequestCapture(options.screenshotPath);
            screenshotRequested = true;
        }
        if (stopAfterScreenshot) return !screenshotDone;
        // A screenshot due at the very end still gets its frame.
        bool capturing =
            screenshotRequested && !screenshotDone && (!seconds || options.screenshotAt <= *seconds + 1e-4f);
        if (seconds && engine::Time::FrameTime() >= *seconds - 1e-4f && !capturing) return false;
        return true;
    };
    auto beforeFrame = [&] {
        if (bot) bot->BeforeFrame();
    };
    auto afterFrame = [&] {
        if (screenshotRequested && !app.CapturePending()) screenshotDone = true;
        if (game) report.SampleFrame(*game, app.GetScene(), app.LastFrameMilliseconds());
    };
    auto wallStart = std::chrono::steady_clock::now();
    app.Run({keepRunning, beforeFrame, afterFrame});
    double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (!app.CaptureError().empty()) return Fail(app.CaptureError());
    if (!screenshotDone) return Fail("the run ended before --screenshot-at");
    if (!options.tracePath.empty() && !trace.Close()) return Fail(options.tracePath + ": cannot be written");
    if (!options.reportPath.empty()) {
        std::string error;
        if (!report.Write(options.reportPath, *game, app.GetScene(), wallSeconds, error)) return Fail(error);
    }
    return 0;
}
