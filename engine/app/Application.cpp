/*
 * Drives a world frame by frame, on a window or headless. Each Step checks for a stop, polls SDL
 * events, offers the resulting input to the filtering systems and then to Input, runs one frame,
 * drawn or not, and waits out what is left of its time budget. Run and Play share Step and differ
 * in who calls it. Without a GL context the same loop still runs the world, undrawn.
 */
#include "engine/app/Application.h"

#include <SDL.h>

#include <chrono>
#include <optional>

#include "engine/app/FrameDriver.h"
#include "engine/app/QuitSignals.h"
#include "engine/core/AppServices.h"
#include "engine/core/Input.h"
#include "engine/core/InputFilter.h"
#include "engine/core/Screen.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlContext.h"
#include "engine/render/Screenshot.h"

namespace engine {
namespace {
// Left and right modifiers fold into one key, while the keypad's Enter stays apart from the main
// one. An unlisted key becomes Key::Other instead of being dropped, so its press still reaches the
// filters.
Key ToKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_r:
            return Key::R;
        case SDLK_F1:
            return Key::F1;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_INSERT:
            return Key::Insert;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_RETURN:
            return Key::Enter;
        case SDLK_KP_ENTER:
            return Key::KeypadEnter;
        case SDLK_a:
            return Key::A;
        case SDLK_c:
            return Key::C;
        case SDLK_m:
            return Key::M;
        case SDLK_v:
            return Key::V;
        case SDLK_x:
            return Key::X;
        case SDLK_y:
            return Key::Y;
        case SDLK_z:
            return Key::Z;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Key::Ctrl;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        case SDLK_LALT:
        case SDLK_RALT:
            return Key::Alt;
        case SDLK_LGUI:
        case SDLK_RGUI:
            return Key::Super;
        default:
            return Key::Other;
    }
}

// Touch coordinates come normalised; the UI works in window pixels like the mouse.
glm::vec2 TouchToWindow(const SDL_TouchFingerEvent& finger, glm::ivec2 windowSize) {
    return {finger.x * static_cast<float>(windowSize.x), finger.y * static_cast<float>(windowSize.y)};
}

InputEvent Pointer(InputEventKind kind, glm::vec2 position) {
    InputEvent input;
    input.kind = kind;
    input.position = position;
    return input;
}

// The mouse as it moves with a touch is left out: the finger events already stand for it.
std::optional<InputEvent> ToInputEvent(const SDL_Event& event, glm::vec2 toPixels, glm::ivec2 drawable) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
            return Pointer(
                event.type == SDL_MOUSEBUTTONDOWN ? InputEventKind::PointerDown : InputEventKind::PointerUp,
                glm::vec2(event.button.x, event.button.y) * toPixels);
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            return Pointer(InputEventKind::PointerMove, glm::vec2(event.motion.x, event.motion.y) * toPixels);
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            InputEvent input = Pointer(InputEventKind::Wheel, glm::vec2(0.0f));
            // SDL negates both axes when the direction is flipped, and the factor undoes that: a y
            // of -2 becomes 2.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.wheel = glm::vec2(event.wheel.x, event.wheel.y) * flip;
            return input;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const InputEventKind kind = event.type == SDL_FINGERDOWN ? InputEventKind::FingerDown
                                        : event.type == SDL_FINGERUP ? InputEventKind::FingerUp
                                                                     : InputEventKind::FingerMove;
            // The drawable's size is passed here, so touches land in the same pixels as the scaled
            // mouse positions: x = 0.5 on a drawable 1080 wide gives 540.
            InputEvent input = Pointer(kind, TouchToWindow(event.tfinger, drawable));
            input.finger = event.tfinger.fingerId;
            return input;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            InputEvent input;
            input.kind = event.type == SDL_KEYDOWN ? InputEventKind::KeyDown : InputEventKind::KeyUp;
            input.key = ToKey(event.key.keysym.sym);
            input.repeat = event.key.repeat != 0;
            return input;
        }
        case SDL_TEXTINPUT: {
            InputEvent input;
            input.kind = InputEventKind::Text;
            input.text = event.text.text;
            return input;
        }
        default:
            break;
    }
    return std::nullopt;
}
}  // namespace

Application::Application(ApplicationSettings settings)
    : _settings(settings), _world(std::make_unique<World>()) {
    // Gives the screen a size before any display is open, and for runs that never open one;
    // OpenDisplay replaces it with the drawable's.
    _world->GetScreen().SetSize(settings.windowSize.x, settings.windowSize.y);
}

Application::~Application() {
    // Resetting here, before member destruction begins, also lets the world go while the pause
    // stream and the other members still exist.
    _world.reset();
    _gl.reset();
}

Status Application::OpenDisplay() {
    GlContextDesc desc;
    desc.headless = _settings.headless;
    desc.size = _settings.windowSize;
    desc.vsync = true;
    desc.samples = _settings.samples;
    // The first frame comes sooner drawn with one sample; the multisampled target follows.
    desc.deferMultisampling = true;
    desc.openGlEs = GlOnlyEs();
    Result<std::unique_ptr<GlContext>> gl = GlContext::Create(desc);
    if (!gl) return gl.ToStatus();
    // Set only on success, so a failure leaves the application as it was.
    _gl = std::move(*gl);
    FollowDrawableSize();
    return Status::Ok();
}

void Application::DeliverInput(const InputEvent& event) {
    // A system takes part simply by also deriving from InputFilter. The first one whose Filter
    // returns true ends the walk, so neither later filters nor Input see the event.
    for (FrameSystem* system : _world->Loop().Systems())
        if (auto* filter = dynamic_cast<InputFilter*>(system); filter && filter->Filter(event)) return;
    _world->GetInput().Feed(event);
}

void Application::SetPaused(bool paused) {
    if (_paused == paused) return;
    // Set before anyone is told, so a listener that asks IsPaused gets the new state, and one that
    // calls SetPaused with the same value returns at once.
    _paused = paused;
    _world->GetScene().BroadcastApplicationPause(paused);
    _pauseChanged.Publish(paused);
}

bool Application::PumpEvents() {
    // Comes before the early return, so Input starts a new frame in headless runs too, where
    // events can still arrive through DeliverInput.
    _world->GetInput().BeginFrame();
    if (!_gl || _gl->IsHeadless()) return true;
    // A window 540 wide with a drawable 1080 wide gives a factor of 2. The divisor is at least 1,
    // so a window of size zero causes no division by zero.
    glm::ivec2 window = _gl->WindowSize();
    // Mouse positions are in window points; the UI and cameras work in drawable pixels.
    glm::vec2 toPixels = glm::vec2(_gl->DrawableSize()) / glm::max(glm::vec2(window), glm::vec2(1));
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (std::optional<InputEvent> input = ToInputEvent(event, toPixels, _gl->DrawableSize())) {
            DeliverInput(*input);
            continue;
        }
        switch (event.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                // A hidden window (a browser tab in the background) pauses like a minimised one.
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    event.window.event == SDL_WINDOWEVENT_HIDDEN ||
                    event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    SetPaused(true);
                // Pauses are not counted: one of these events resumes, however many paused. They
                // are still read during a pause because Step goes on pumping.
                if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                    event.window.event == SDL_WINDOWEVENT_SHOWN ||
                    event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    SetPaused(false);
                break;
            default:
                break;
        }
    }
    // Done once the queue is empty, so a resize read in this turn reaches the screen before the
    // frame runs.
    FollowDrawableSize();
    return true;
}

// Needs an open context. A drawable 1920 high on a window 960 high gives 2 pixels per point; a
// window without height gives 1.
void Application::FollowDrawableSize() {
    const glm::ivec2 size = _gl->DrawableSize(), window = _gl->WindowSize();
    Screen& screen = _world->GetScreen();
    screen.SetSize(size.x, size.y);
    screen.SetPixelsPerPoint(window.y > 0 ? static_cast<float>(size.y) / static_cast<float>(window.y) : 1.0f);
}

void Application::RunOneFrame(double deltaTime) {
    // Decided before the loop runs, so a capture first requested during a frame waits for the next
    // one, which is then drawn from its start. Without a context the request stays pending.
    bool capture = !_capturePath.empty() && _gl;
    bool render = _gl && (!_gl->IsHeadless() || capture || _settings.renderHeadless || _frameSink);
    _world->Loop().SetRenderingEnabled(render);
    if (render) _gl->BeginFrame();
    _world->Loop().RunFrame(deltaTime);
    // Drawn or not, the first frame is past: later ones get every sample.
    if (_gl) _gl->StartMultisampling();
    if (!render) return;
    // Images are read between EndFrame and Present, since a window's back buffer need not keep its
    // contents once swapped.
    _gl->EndFrame();
    if (capture) {
        Image image = Screenshot::Capture(_gl->DrawableSize());
        _captureError = Screenshot::WritePng(image, _capturePath).Error();
        // Cleared even when writing failed, so a capture is tried once and its error stays
        // readable until the next one.
        _capturePath.clear();
    }
    if (_frameSink) _frameSink(Screenshot::Capture(_gl->DrawableSize()));
    _gl->Present();
}

void Application::Run(const FrameCallbacks& callbacks) {
    // Restarts the clock, so time spent before the run, such as loading, does not count towards
    // the first frame.
    _lastFrameStart = std::chrono::steady_clock::now();
    while (Step(callbacks)) {
    }
}

std::optional<int> Application::Play(FrameCallbacks callbacks, std::function<int()> finished) {
    _lastFrameStart = std::chrono::steady_clock::now();
    // The callbacks move into the closure because Play may return before the frames have run. It
    // also holds this, so the application must outlive them.
    return DriveFrames([this, callbacks = std::move(callbacks)] { return Step(callbacks); },
                       std::move(finished), _settings.headless);
}

bool Application::Step(const FrameCallbacks& callbacks) {
    using Clock = std::chrono::steady_clock;
    if (QuitSignalled() || (callbacks.keepRunning && !callbacks.keepRunning())) return false;
    if (!PumpEvents()) return false;
    if (callbacks.beforeFrame) callbacks.beforeFrame();
    auto frameStart = Clock::now();
    if (_settings.headless) {
        RunOneFrame(_settings.headlessFrameSeconds);
    } else if (_paused) {
        // A paused turn only reads events, calls beforeFrame and asks for a 50 ms wait. Moving
        // _lastFrameStart along keeps the pause out of the first frame after it.
        WaitBetweenFrames(50);
        _lastFrameStart = Clock::now();
        return true;
    } else {
        // Measured from start to start, so waits count as well. The cap means a stall of 2 s moves
        // the world on by 0.25 s, and the rest is not caught up.
        double elapsed = std::chrono::duration<double>(frameStart - _lastFrameStart).count();
        _lastFrameStart = frameStart;
        RunOneFrame(std::min(elapsed, 0.25));
    }
    // Taken before afterFrame and the wait below, so it covers the frame's own work including
    // Present, not the interval between frames.
    _lastFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
    if (callbacks.afterFrame) callbacks.afterFrame();
    int target = _world->GetAppServices().TargetFrameRate();
    if (!_settings.headless && target > 0) {
        // A target of 60 gives about 16.7 ms: if the frame and afterFrame took 10 ms, about 6.7 ms
        // are waited. A frame over budget goes on at once, and a target of 0 sets no limit.
        auto budget = std::chrono::duration<double>(1.0 / target);
        auto spent = Clock::now() - frameStart;
        if (spent < budget)
            WaitBetweenFrames(std::chrono::duration<double, std::milli>(budget - spent).count());
    }
    return true;
}

}  // namespace engine
