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
#include "PagePublish.h"
#include "ParkKeeper.h"
#include "RunReport.h"
#include "ToolSupport.h"
#include "TraceWriter.h"
#include "VideoRecorder.h"
#include "engine/app/Application.h"
#include "engine/app/EngineSystems.h"
#include "engine/app/PlayerDataFolder.h"
#include "engine/app/PlayerPrefs.h"
#include "engine/app/QuitSignals.h"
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
#include "engine/render/RenderSystem.h"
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

// Everything a run holds from its set-up to its end. Frames may come from the browser long after
// RunGameSession returned, so it lives on the heap, kept by the loop's callbacks.
class GameSession {
public:
    explicit GameSession(const LaunchOptions& options) : _options(options), _app(Settings(options)) {
        engine::Random& random = _app.GetWorld().GetRandom();
        if (options.seed)
            random.Seed(*options.seed);
        else
            random.SeedFromClock();
    }

    // Builds the engine and loads the scene; 0 when play can start, the exit status otherwise.
    int Start();
    std::optional<int> Play(const std::shared_ptr<GameSession>& self);

private:
    static engine::ApplicationSettings Settings(const LaunchOptions& options);
    // Which park the run keeps; none for a headless run without --save, which never touches the
    // player's.
    std::unique_ptr<ParkKeeper> MakeKeeper();
    bool KeepRunning();
    void AfterFrame();
    // After a frame: moves every watcher to the scene's new Game when a restart replaced it.
    void FollowGame();
    // Writes what the run was asked to leave behind; the exit status.
    int Finish();
    bool RecordingDue() const {
        return _recording && !_video.Failed() && _video.FramesWritten() < _recordFrames &&
               _app.GetWorld().GetTime().FrameTime() + 1e-4f >= _options.recordFrom;
    }

    const LaunchOptions _options;
    engine::Application _app;
    std::string _ffmpeg;
    // Restarts reload the scene and replace its Game, so nothing here holds the Game itself: each
    // frame ends by following the scene's current one (see CurrentGame and RunReport).
    std::unique_ptr<CurrentGame> _current;
    bool _watchesGame = false;
    bool _gameLost = false;  // a reload left the scene without the Game the run watches
    TraceWriter _trace;
    RunReport _report;
    ChartRecorder _chart;
    std::unique_ptr<Bot> _bot;
    std::unique_ptr<ParkKeeper> _keeper;  // none when the run keeps no park (headless without --save)
    VideoRecorder _video;
    int _recordFrames = 0;
    bool _recording = false;
    bool _stopAfterScreenshot = false;
    std::optional<double> _seconds;  // game seconds
    bool _screenshotDone = false;
    bool _screenshotRequested = false;
    std::chrono::steady_clock::time_point _wallStart;
};

std::unique_ptr<ParkKeeper> GameSession::MakeKeeper() {
    const LaunchOptions& options = _options;
    if (options.headless && options.savePath.empty()) return nullptr;
    ParkKeeper::Settings settings;
    settings.path = options.savePath.empty() ? ParkSaveFile::DefaultPath() : options.savePath;
    settings.playersOwn = options.savePath.empty();
    if (settings.path.empty()) settings.notKept = engine::PlayerDataFolder().Error();
    settings.newGame = options.newGame;
    settings.headless = options.headless;
    settings.now = options.now;
    return std::make_unique<ParkKeeper>(_app, std::move(settings));
}

engine::ApplicationSettings GameSession::Settings(const LaunchOptions& options) {
    engine::ApplicationSettings settings;
    settings.headless = options.headless;
    settings.windowSize = {options.width, options.height};
    // With a pixel budget the scene multisamples in a target of its own; the window needs none.
    settings.samples = options.renderBudget > 0.0 ? 1 : options.samples;
    settings.needsDisplay =
        !options.headless || !options.screenshotPath.empty() || !options.recordPath.empty();
    return settings;
}

int GameSession::Start() {
    const LaunchOptions& options = _options;
    engine::Application& app = _app;
    if (!options.recordPath.empty()) {
        _ffmpeg = VideoRecorder::FindFfmpeg();
        if (_ffmpeg.empty())
            return FailWithOneLine("--record: ffmpeg not found on PATH (install the Debian package ffmpeg)");
        if (const engine::Status writable = engine::CheckWritableFile(options.recordPath); !writable)
            return FailWithOneLine(writable.Error());
    }
    if (Settings(options).needsDisplay) {
        if (const engine::Status opened = app.OpenDisplay(); !opened)
            return FailWithOneLine("no display: " + opened.Error());
    }
    _app.GetWorld().GetScreen().SetSafeAreaInsets(options.safeAreaTop, options.safeAreaBottom,
                                                  options.safeAreaLeft, options.safeAreaRight);
    // Headless runs have no one to listen: no sound system, so no synthesis and no device.
    engine::AddEngineSystems(app, options.headless ? nullptr : std::make_unique<engine::SdlAudioOutput>());
    if (auto* render = app.FindSystem<engine::RenderSystem>(); render && options.renderBudget > 0.0)
        render->SetPixelBudget(options.renderBudget * 1e6, options.samples);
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
    if (const engine::Status rebuilt = nav.Rebuild(); !rebuilt)
        return FailWithOneLine(options.scenePath + ": navigation mesh: " + rebuilt.Error());

    // Opened now so that a damaged store is set aside, and said, before play rather than at its
    // first use mid-game. Nothing about it stops the game.
    engine::PlayerPrefs::Shared();

    _current = std::make_unique<CurrentGame>(app.GetScene());
    Game* game = _current->Get();
    _watchesGame = options.bot != BotKind::None || !options.reportPath.empty() ||
                   !options.tracePath.empty() || !options.chartPath.empty();
    if (_watchesGame && !game)
        return FailWithOneLine(options.scenePath +
                               ": --bot, --report, --trace and --chart need a scene with a Game");
    // Checked before play, so a long run never ends in a lost report, chart or screenshot.
    for (const std::string& path : {options.reportPath, options.chartPath, options.screenshotPath}) {
        const engine::Status writable = path.empty() ? engine::Status::Ok() : engine::CheckWritableFile(path);
        if (!writable) return FailWithOneLine(writable.Error());
    }
    if (!options.tracePath.empty()) {
        if (const engine::Status opened = _trace.Open(options.tracePath); !opened)
            return FailWithOneLine(opened.Error());
        _trace.Attach(*game, app.GetScene().Name());
    }
    if (game) {
        _keeper = MakeKeeper();
        if (_keeper) {
            if (!options.savePath.empty()) {
                if (const engine::Status writable = engine::CheckWritableFolderOf(options.savePath); !writable)
                    return FailWithOneLine("--save: " + writable.Error());
            }
            _keeper->Prepare(*game);
            _keeper->Attach(*game);
        }
        _report.Attach(*game);
    }
    if (!options.chartPath.empty()) _chart.Attach(*game);
    if (game && options.bot != BotKind::None)
        _bot =
            std::make_unique<Bot>(options.bot, *game, *app.FindSystem<engine::UiSystem>(), TapSeed(options));

    if (options.creative)
        if (auto* overlay = app.GetScene().FindObjectOfType<OrvoCreativeManager>())
            overlay->SetTouchUI(TouchUI::Hand);
#ifndef __EMSCRIPTEN__
    // A desktop may play at once; a browser allows sound only after the first touch, which the
    // audio system waits for by itself.
    if (auto* audio = app.FindSystem<engine::AudioSystem>()) audio->Resume();
#endif

    _recordFrames = static_cast<int>(std::lround(options.recordSeconds * VideoRecorder::FramesPerSecond));
    _recording = !options.recordPath.empty();
    if (_recording) {
        if (const engine::Status opened = _video.Open(_ffmpeg, options.recordPath, app.Gl()->DrawableSize());
            !opened)
            return FailWithOneLine(opened.Error());
    }
    // A headless screenshot or recording without --seconds ends the run once it is written.
    _stopAfterScreenshot =
        options.headless && !options.seconds && (!options.screenshotPath.empty() || _recording);
    _seconds = options.RunSeconds();
    _screenshotDone = options.screenshotPath.empty();
    return 0;
}

bool GameSession::KeepRunning() {
    const LaunchOptions& options = _options;
    if (_gameLost) return false;
    if (!_screenshotRequested && _app.GetWorld().GetTime().FrameTime() + 1e-4f >= options.screenshotAt) {
        _app.RequestCapture(options.screenshotPath);
        _screenshotRequested = true;
    }
    // An encoder that died takes no more frames, so the run need not wait for them.
    const bool videoLeft = _recording && !_video.Failed() && _video.FramesWritten() < _recordFrames;
    _app.SetFrameSink(RecordingDue() ? std::function<void(const engine::Image&)>(
                                           [this](const engine::Image& frame) { _video.Write(frame); })
                                     : nullptr);
    if (_stopAfterScreenshot) return !_screenshotDone || videoLeft;
    // A screenshot due at the very end still gets its frame, a recording all of its frames.
    bool capturing =
        (_screenshotRequested && !_screenshotDone && _seconds && options.screenshotAt <= *_seconds + 1e-4f) ||
        (videoLeft && _seconds && options.recordFrom <= *_seconds + 1e-4f);
    if (_seconds && _app.GetWorld().GetTime().FrameTime() >= *_seconds - 1e-4f && !capturing) return false;
    return true;
}

void GameSession::FollowGame() {
    if (_current->Follow()) {
        Game& next = *_current->Get();
        _report.Restart(next);
        if (_keeper) _keeper->Restart(next);
        if (!_options.tracePath.empty()) _trace.Restart(next, _app.GetScene().Name());
        if (!_options.chartPath.empty()) _chart.Restart(next);
        if (_bot) _bot->Follow(next);
        PublishToPage(_app, &next);
    }
    if (_watchesGame && !_current->Get()) _gameLost = true;
}

void GameSession::AfterFrame() {
    if (_screenshotRequested && !_app.CapturePending()) _screenshotDone = true;
    FollowGame();
    if (_keeper) _keeper->AfterFrame(_current->Get());
    _report.SampleFrame(_current->Get(), _app.GetScene(), _app.LastFrameMilliseconds());
    if (!_options.chartPath.empty() && _current->Get()) _chart.SampleFrame(*_current->Get());
}

std::optional<int> GameSession::Play(const std::shared_ptr<GameSession>& self) {
    _wallStart = std::chrono::steady_clock::now();
    PublishToPage(_app, _current->Get());
    try {
        return _app.Play({[self] { return self->KeepRunning(); },
                          [self] {
                              if (self->_bot) self->_bot->BeforeFrame();
                          },
                          [self] { self->AfterFrame(); }},
                         [self] { return self->Finish(); });
    } catch (const engine::LoadError& error) {
        // A restart reads the scene file again, which may have been changed or broken meanwhile.
        // (In the browser the scenes are the page's packaged, unchanging data.)
        return FailWithOneLine(std::string("restart: ") + error.what());
    }
}

int GameSession::Finish() {
    const LaunchOptions& options = _options;
    double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - _wallStart).count();
    if (_gameLost) return FailWithOneLine(options.scenePath + ": the scene lost its Game during play");
    Game* game = _current->Get();
    // The park first: it is the player's, whatever becomes of the run's other outputs.
    if (_keeper) _keeper->Finish(game);
    if (!_app.CaptureError().empty()) return FailWithOneLine(_app.CaptureError());
    if (!_screenshotDone) return FailWithOneLine("the run ended before --screenshot-at");
    _app.SetFrameSink(nullptr);
    // Outputs are published only once the run has gone well, the likeliest failure (the encoder)
    // first: a failed run leaves none of them, and only a write failing while they are published
    // can leave the ones before it.
    if (_recording && !_video.Failed() && _video.FramesWritten() < _recordFrames) {
        _video.Discard();
        return FailWithOneLine("the run ended before the recording did");
    }
    if (_recording && (_video.Failed() || !_video.Close())) {
        _video.Discard();
        const std::string said = _video.FfmpegError();
        return FailWithOneLine(options.recordPath + ": ffmpeg could not write the video" +
                               (said.empty() ? "" : " (" + said + ")"));
    }
    if (!options.chartPath.empty()) {
        _chart.Finish(*game);
        if (const engine::Status written = ChartSvg::Write(options.chartPath, _chart.Data()); !written)
            return FailWithOneLine(written.Error());
    }
    if (!options.reportPath.empty()) {
        if (const engine::Status written =
                _report.Write(options.reportPath, *game, _app.GetScene(), wallSeconds);
            !written)
            return FailWithOneLine(written.Error());
    }
    if (!options.tracePath.empty())
        if (const engine::Status closed = _trace.Close(); !closed) return FailWithOneLine(closed.Error());
    return 0;
}

}  // namespace

int RunGameSession(const LaunchOptions& options) {
    engine::CatchQuitSignals();
    RegisterGameComponents();
    auto session = std::make_shared<GameSession>(options);
    if (int failed = session->Start()) return failed;
    // In the browser the run goes on after this returns, and its end reports the status.
    return session->Play(session).value_or(0);
}
