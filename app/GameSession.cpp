#include "GameSession.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <random>

#include "Bot.h"
#include "ChartRecorder.h"
#include "ChartSvg.h"
#include "CurrentGame.h"
#include "EngineSystems.h"
#include "RunReport.h"
#include "ToolSupport.h"
#include "TraceWriter.h"
#include "VideoRecorder.h"
#include "engine/app/Application.h"
#include "engine/app/PlayerPrefs.h"
#include "engine/app/SdlAudioOutput.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/DurableFile.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshBakeFile.h"
#include "engine/nav/NavSystem.h"
#include "engine/render/GlContext.h"
#include "engine/ui/UiSystem.h"
#include "framework/OrvoCreativeManager.h"
#include "game/Game.h"
#include "game/GameComponents.h"
#if FERRIS_TUNING_PANEL
#include "engine/render/GlContext.h"
#include "engine/render/ImGuiGlBackend.h"
#include "tuning/TuningPanel.h"
#endif

namespace {

std::optional<uint64_t> TapSeed(const LaunchOptions& options) {
    if (!options.randomTaps) return std::nullopt;
    return options.seed ? *options.seed : std::random_device{}();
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
    settings.needsDisplay =
        !options.headless || !options.screenshotPath.empty() || !options.recordPath.empty();
    std::string ffmpeg;
    if (!options.recordPath.empty()) {
        ffmpeg = VideoRecorder::FindFfmpeg();
        if (ffmpeg.empty())
            return FailWithOneLine("--record: ffmpeg not found on PATH (install the Debian package ffmpeg)");
        if (std::string error = engine::CheckWritableFile(options.recordPath); !error.empty())
            return FailWithOneLine(error);
    }
    engine::Application app(settings);
    if (settings.needsDisplay) {
        std::string error;
        if (!app.OpenDisplay(error)) return FailWithOneLine("no display: " + error);
    }
    engine::Screen::SetSafeAreaInsets(options.safeAreaTop, options.safeAreaBottom, options.safeAreaLeft,
                                      options.safeAreaRight);
    AddEngineSystems(app);
    // Headless runs have no one to listen: no sound system, so no synthesis and no device.
    if (!options.headless)
        app.AddSystem(std::make_unique<engine::AudioSystem>(std::make_unique<engine::SdlAudioOutput>()));
#if FERRIS_TUNING_PANEL
    // Last, so it draws over the HUD.
    if (app.HasDisplay()) {
        auto panel = std::make_unique<TuningPanel>(
            app.GetScene(), options.scenePath, std::make_unique<engine::ImGuiGlBackend>(app.Gl()->Dialect()));
        panel->SetOpen(options.tuningPanel);
        app.AddSystem(std::move(panel));
    }
#endif
    try {
        engine::SceneLoader::LoadSceneFile(app.GetScene(), options.scenePath);
    } catch (const engine::LoadError& error) {
        return FailWithOneLine(error.what());
    }
    // A reload builds the same ground again, so the mesh made here serves every later load too. The
    // scene's bake is loaded instead of building while it still matches the scene's ground.
    engine::NavSystem& nav = *app.FindSystem<engine::NavSystem>();
    nav.SetBakeFile(engine::NavMeshBakeFile::PathFor(options.scenePath));
    if (std::string error = nav.Rebuild(); !error.empty())
        return FailWithOneLine(options.scenePath + ": navigation mesh: " + error);

    // Opened now so that a damaged store is set aside before play, not at its first use mid-game.
    if (const std::string& error = engine::PlayerPrefs::Shared().OpenError(); !error.empty())
        return FailWithOneLine(error);

    // Restarts reload the scene and replace its Game, so nothing below holds the Game itself: each
    // frame ends by following the scene's current one (see CurrentGame and RunReport).
    CurrentGame current(app.GetScene());
    Game* game = current.Get();
    const bool watchesGame = options.bot != BotKind::None || !options.reportPath.empty() ||
                             !options.tracePath.empty() || !options.chartPath.empty();
    if (watchesGame && !game)
        return FailWithOneLine(options.scenePath +
                               ": --bot, --report, --trace and --chart need a scene with a Game");
    // Checked before play, so a long run never ends in a lost report, chart or screenshot.
    for (const std::string& path : {options.reportPath, options.chartPath, options.screenshotPath}) {
        std::string error = path.empty() ? "" : engine::CheckWritableFile(path);
        if (!error.empty()) return FailWithOneLine(error);
    }
    TraceWriter trace;
    if (!options.tracePath.empty()) {
        std::string error;
        if (!trace.Open(options.tracePath, error)) return FailWithOneLine(error);
        trace.Attach(*game, app.GetScene().Name());
    }
    RunReport report;
    if (game) report.Attach(*game);
    ChartRecorder chart;
    if (!options.chartPath.empty()) chart.Attach(*game);
    std::unique_ptr<Bot> bot;
    if (game && options.bot != BotKind::None)
        bot =
            std::make_unique<Bot>(options.bot, *game, *app.FindSystem<engine::UiSystem>(), TapSeed(options));
    // A reload that leaves the scene without a Game ends a run that watches one.
    bool gameLost = false;
    auto followGame = [&] {
        if (current.Follow()) {
            Game& next = *current.Get();
            report.Restart(next);
            if (!options.tracePath.empty()) trace.Restart(next, app.GetScene().Name());
            if (!options.chartPath.empty()) chart.Restart(next);
            if (bot) bot->Follow(next);
        }
        if (watchesGame && !current.Get()) gameLost = true;
    };

    if (options.creative)
        if (auto* overlay = app.GetScene().FindObjectOfType<OrvoCreativeManager>())
            overlay->SetTouchUI(TouchUI::Hand);
#ifndef __EMSCRIPTEN__
    // A desktop may play at once; a browser allows sound only after the first touch, which the
    // audio system waits for by itself.
    if (auto* audio = app.FindSystem<engine::AudioSystem>()) audio->Resume();
#endif

    VideoRecorder video;
    const int recordFrames =
        static_cast<int>(std::lround(options.recordSeconds * VideoRecorder::FramesPerSecond));
    const bool recording = !options.recordPath.empty();
    if (recording) {
        std::string error;
        if (!video.Open(ffmpeg, options.recordPath, app.Gl()->DrawableSize(), error))
            return FailWithOneLine(error);
    }
    auto recordingDue = [&] {
        return recording && !video.Failed() && video.FramesWritten() < recordFrames &&
               engine::Time::FrameTime() + 1e-4f >= options.recordFrom;
    };
    // A headless screenshot or recording without --seconds ends the run once it is written.
    const bool stopAfterScreenshot =
        options.headless && !options.seconds && (!options.screenshotPath.empty() || recording);
    const std::optional<float> seconds = options.RunSeconds();
    bool screenshotDone = options.screenshotPath.empty();
    bool screenshotRequested = false;
    auto keepRunning = [&] {
        if (gameLost) return false;
        if (!screenshotRequested && engine::Time::FrameTime() + 1e-4f >= options.screenshotAt) {
            app.RequestCapture(options.screenshotPath);
            screenshotRequested = true;
        }
        // An encoder that died takes no more frames, so the run need not wait for them.
        const bool videoLeft = recording && !video.Failed() && video.FramesWritten() < recordFrames;
        app.SetFrameSink(recordingDue() ? std::function<void(const engine::Image&)>(
                                              [&video](const engine::Image& frame) { video.Write(frame); })
                                        : nullptr);
        if (stopAfterScreenshot) return !screenshotDone || videoLeft;
        // A screenshot due at the very end still gets its frame, a recording all of its frames.
        bool capturing =
            (screenshotRequested && !screenshotDone && seconds && options.screenshotAt <= *seconds + 1e-4f) ||
            (videoLeft && seconds && options.recordFrom <= *seconds + 1e-4f);
        if (seconds && engine::Time::FrameTime() >= *seconds - 1e-4f && !capturing) return false;
        return true;
    };
    auto beforeFrame = [&] {
        if (bot) bot->BeforeFrame();
    };
    auto afterFrame = [&] {
        if (screenshotRequested && !app.CapturePending()) screenshotDone = true;
        followGame();
        report.SampleFrame(current.Get(), app.GetScene(), app.LastFrameMilliseconds());
        if (!options.chartPath.empty() && current.Get()) chart.SampleFrame(*current.Get());
    };
    auto wallStart = std::chrono::steady_clock::now();
    try {
        app.Run({keepRunning, beforeFrame, afterFrame});
    } catch (const engine::LoadError& error) {
        // A restart reads the scene file again, which may have been changed or broken meanwhile.
        return FailWithOneLine(std::string("restart: ") + error.what());
    }
    double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (gameLost) return FailWithOneLine(options.scenePath + ": the scene lost its Game during play");
    game = current.Get();
    if (!app.CaptureError().empty()) return FailWithOneLine(app.CaptureError());
    if (!screenshotDone) return FailWithOneLine("the run ended before --screenshot-at");
    app.SetFrameSink(nullptr);
    // Outputs are published only once the run has gone well, the likeliest failure (the encoder)
    // first: a failed run leaves none of them, and only a write failing while they are published
    // can leave the ones before it.
    if (recording && !video.Failed() && video.FramesWritten() < recordFrames) {
        video.Discard();
        return FailWithOneLine("the run ended before the recording did");
    }
    if (recording && (video.Failed() || !video.Close())) {
        video.Discard();
        const std::string said = video.FfmpegError();
        return FailWithOneLine(options.recordPath + ": ffmpeg could not write the video" +
                               (said.empty() ? "" : " (" + said + ")"));
    }
    if (!options.chartPath.empty()) {
        std::string error;
        chart.Finish(*game);
        if (!ChartSvg::Write(options.chartPath, chart.Data(), error)) return FailWithOneLine(error);
    }
    if (!options.reportPath.empty()) {
        std::string error;
        if (!report.Write(options.reportPath, *game, app.GetScene(), wallSeconds, error))
            return FailWithOneLine(error);
    }
    if (std::string error; !options.tracePath.empty() && !trace.Close(error)) return FailWithOneLine(error);
    return 0;
}
