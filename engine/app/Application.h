#pragma once

#include <chrono>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Scene.h"
#include "engine/core/Status.h"
#include "engine/core/World.h"
#include "engine/render/Image.h"
#include "engine/rx/EventStream.h"

namespace engine {

class GlContext;

struct ApplicationSettings {
    bool headless = false;
    bool needsDisplay = true;  // headless runs without screenshots need no GL at all
    glm::ivec2 windowSize{540, 960};
    double headlessFrameSeconds = 1.0 / 60.0;
    bool renderHeadless = false;  // draw every headless frame (benchmarks, recordings), not only captures
    int samples = 4;  // multisampling of the window or offscreen target; 1 for none
};

// The frame loop on a real window or headless. Owns the world: the scene, the loop and the engine
// systems, in the order they were added. Headless runs use a fixed frame time and run as fast as they can.
class Application {
public:
    explicit Application(ApplicationSettings settings);
    ~Application();

    // Opens the window or the offscreen GL context; fails with one line when none can be had.
    Status OpenDisplay();
    bool HasDisplay() const { return _gl != nullptr; }
    GlContext* Gl() const { return _gl.get(); }

    World& GetWorld() { return *_world; }
    const World& GetWorld() const { return *_world; }
    Scene& GetScene() { return _world->GetScene(); }
    FrameLoop& Loop() { return _world->Loop(); }
    template <class T>
    T& AddSystem(std::unique_ptr<T> system) {
        return _world->AddSystem(std::move(system));
    }
    template <class T>
    T* FindSystem() const {
        return _world->FindSystem<T>();
    }

    // Hands a platform event to the systems that filter input, in the order they were added, and to
    // Input unless one of them kept it. The window's events come this way; tests may send their own.
    void DeliverInput(const InputEvent& event);

    struct FrameCallbacks {
        std::function<bool()> keepRunning;  // asked before every frame
        std::function<void()> beforeFrame;  // after the frame's input was read: a bot adds its own
        std::function<void()> afterFrame;
    };
    // Runs until the window closes or keepRunning says stop. Blocks, on every platform: tests,
    // benchmarks and tools.
    void Run(const FrameCallbacks& callbacks);
    // The game's own run, driven the platform's way (FrameDriver.h): blocks on the desktop and
    // returns `finished`'s exit code; in the browser returns nullopt at once, and frames and then
    // `finished` follow from the page's animation frames.
    std::optional<int> Play(FrameCallbacks callbacks, std::function<int()> finished);
    // Renders and keeps the next frame's image; call before the frame runs.
    void RequestCapture(std::string path) { _capturePath = std::move(path); }
    // Empty once the requested capture was written; the error otherwise.
    const std::string& CaptureError() const { return _captureError; }
    bool CapturePending() const { return !_capturePath.empty(); }

    // While set, every frame is rendered and its image handed over after drawing (recordings).
    void SetFrameSink(std::function<void(const Image&)> sink) { _frameSink = std::move(sink); }

    double LastFrameMilliseconds() const { return _lastFrameMs; }
    // Headless: whether every frame is drawn (ApplicationSettings::renderHeadless), from the next one on.
    void SetRenderHeadless(bool render) { _settings.renderHeadless = render; }

    // Pauses the frame loop (no frames run, so the game clock stands) or resumes it, telling the
    // scene's components first and then the stream's subscribers. The window's events do it for a
    // minimised, hidden or unfocused window; the page calls it itself when its tab is hidden, as no
    // frame runs there to read the window's events.
    void SetPaused(bool paused);
    bool IsPaused() const { return _paused; }
    Observable<bool> OnPauseAsObservable() const { return _pauseChanged.AsObservable(); }

private:
    bool PumpEvents();  // false when the window asked to close
    // The screen takes the drawable's size in pixels and its pixels per window point.
    void FollowDrawableSize();
    bool Step(const FrameCallbacks& callbacks);  // one turn of the loop; false once it ends
    void RunOneFrame(double deltaTime);

    ApplicationSettings _settings;
    // The world (its scene, then its systems) goes before the context: the systems' GL objects
    // need it.
    std::unique_ptr<GlContext> _gl;
    std::unique_ptr<World> _world;
    std::string _capturePath;
    std::string _captureError;
    std::function<void(const Image&)> _frameSink;
    bool _paused = false;
    EventStream<bool> _pauseChanged;
    double _lastFrameMs = 0.0;
    std::chrono::steady_clock::time_point _lastFrameStart;
};

}  // namespace engine
