#include "GameSession.h"

#include <cstdio>
#include <memory>

#include "engine/app/Application.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/GlContext.h"
#include "engine/render/ImGuiGlBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/ImGuiCanvasRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"

namespace {
int Fail(const std::string& message) {
    std::fprintf(stderr, "ferris-park: %s\n", message.c_str());
    return 2;
}

// Order matters: fixed-step tweens move the arms before physics steps; frame tweens settle
// before tasks resume; the UI draws over the world.
void AddEngineSystems(engine::Application& app) {
    app.AddSystem(std::make_unique<engine::TweenSystem>());
    app.AddSystem(std::make_unique<engine::TaskScheduler>());
    std::unique_ptr<engine::CanvasRenderer> hud;
    if (app.HasDisplay()) {
        app.AddSystem(std::make_unique<engine::RenderSystem>(*app.Gl()));
        hud = std::make_unique<engine::ImGuiCanvasRenderer>(
            std::make_unique<engine::ImGuiGlBackend>(app.Gl()->Dialect()));
    }
    // Headless runs without a display still lay the UI out and deliver clicks.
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
        if (seconds > 0.0f && engine::Time::FrameTime() >= seconds - 1e-4f) return false;
        return true;
    };
    auto afterFrame = [&] {
        if (screenshotRequested && !app.CapturePending()) screenshotDone = true;
    };
    app.Run({keepRunning, nullptr, afterFrame});
    if (!app.CaptureError().empty()) return Fail(app.CaptureError());
    if (!screenshotDone) return Fail("the run ended before --screenshot-at");
    return 0;
}
