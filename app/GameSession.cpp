#include "GameSession.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "Bot.h"
#include "EngineSystems.h"
#include "RunReport.h"
#include "TraceWriter.h"
#include "engine/app/Application.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshBakeFile.h"
#include "engine/nav/NavSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/Game.h"
#include "game/GameComponents.h"

namespace {
int Fail(const std::string& message) {
    std::fprintf(stderr, "ferris-park: %s\n", message.c_str());
    return 2;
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
    settings.samples = options.samples;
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
    // A reload builds the same ground again, so the mesh made here serves every later load too. The
    // scene's bake is loaded instead of building while it still matches the scene's ground.
    engine::NavSystem& nav = *app.FindSystem<engine::NavSystem>();
    nav.SetBakeFile(engine::NavMeshBakeFile::PathFor(options.scenePath));
    if (std::string error = nav.Rebuild(); !error.empty())
        return Fail(options.scenePath + ": navigation mesh: " + error);

    Game* game = app.GetScene().FindObjectOfType<Game>();
    const bool watchesGame = options.bot != BotKind::None || !options.reportPath.empty() || !options.tracePath.empty();
    if (watchesGame && !game) return Fail(options.scenePath + ": --bot, --report and --trace need a scene with a Game");
    if (!options.reportPath.empty()) {
        std::string error;
        if (!RunReport::CheckWritable(options.reportPath, error)) return Fail(error);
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
    const float seconds = options.RunSeconds();
    bool screenshotDone = options.screenshotPath.empty();
    bool screenshotRequested = false;
    auto keepRunning = [&] {
        if (!screenshotRequested && engine::Time::FrameTime() + 1e-4f >= options.screenshotAt) {
            app.RequestCapture(options.screenshotPath);
            screenshotRequested = true;
        }
        if (stopAfterScreenshot) return !screenshotDone;
        // A screenshot due at the very end still gets its frame.
        bool capturing = screenshotRequested && !screenshotDone && options.screenshotAt <= seconds + 1e-4f;
        if (seconds > 0.0f && engine::Time::FrameTime() >= seconds - 1e-4f && !capturing) return false;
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
