#include "engine/app/Application.h"

#include <SDL.h>

#include <chrono>

#include "engine/core/AppServices.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/render/GlContext.h"
#include "engine/render/Screenshot.h"

namespace engine {
namespace {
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
        default:
            return Key::Other;
    }
}

// Touch coordinates come normalised; the UI works in window pixels like the mouse.
glm::vec2 TouchToWindow(const SDL_TouchFingerEvent& finger, glm::ivec2 windowSize) {
    return {finger.x * static_cast<float>(windowSize.x), finger.y * static_cast<float>(windowSize.y)};
}
}  // namespace

Application::Application(ApplicationSettings settings)
    : _settings(settings), _scene(std::make_unique<Scene>()), _loop(std::make_unique<FrameLoop>(*_scene)) {
    Screen::SetSize(settings.windowSize.x, settings.windowSize.y);
}

Application::~Application() {
    _loop.reset();
    _scene.reset();
    _systems.clear();
    _gl.reset();
}

bool Application::OpenDisplay(std::string& error) {
    GlContextDesc desc;
    desc.headless = _settings.headless;
    desc.size = _settings.windowSize;
    desc.vsync = true;
    desc.samples = _settings.samples;
    _gl = GlContext::Create(desc, error);
    if (!_gl) return false;
    glm::ivec2 size = _gl->DrawableSize();
    Screen::SetSize(size.x, size.y);
    return true;
}

void Application::AddSystem(std::unique_ptr<FrameSystem> system) {
    _loop->AddSystem(*system);
    _systems.push_back(std::move(system));
}

void Application::SetPaused(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    _scene->BroadcastApplicationPause(paused);
}

bool Application::PumpEvents() {
    Input::BeginFrame();
    if (!_gl || _gl->IsHeadless()) return true;
    glm::ivec2 window = _gl->WindowSize();
    // Mouse positions are in window points; the UI and cameras work in drawable pixels.
    glm::vec2 toPixels = glm::vec2(_gl->DrawableSize()) / glm::max(glm::vec2(window), glm::vec2(1));
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                return false;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                    Input::PointerDown(glm::vec2(event.button.x, event.button.y) * toPixels);
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                    Input::PointerUp(glm::vec2(event.button.x, event.button.y) * toPixels);
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID)
                    Input::PointerMove(glm::vec2(event.motion.x, event.motion.y) * toPixels);
                break;
            case SDL_FINGERDOWN:
                Input::FingerDown(event.tfinger.fingerId);
                Input::PointerDown(TouchToWindow(event.tfinger, _gl->DrawableSize()));
                break;
            case SDL_FINGERMOTION: Input::PointerMove(TouchToWindow(event.tfinger, _gl->DrawableSize())); break;
            case SDL_FINGERUP:
                Input::FingerUp(event.tfinger.fingerId);
                Input::PointerUp(TouchToWindow(event.tfinger, _gl->DrawableSize()));
                break;
            case SDL_KEYDOWN:
                if (!event.key.repeat) Input::KeyDown(ToKey(event.key.keysym.sym));
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    SetPaused(true);
                if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                    event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    SetPaused(false);
                break;
            default:
                break;
        }
    }
    glm::ivec2 size = _gl->DrawableSize();
    Screen::SetSize(size.x, size.y);
    return true;
}

void Application::RunOneFrame(float deltaTime) {
    bool capture = !_capturePath.empty() && _gl;
    bool render = _gl && (!_gl->IsHeadless() || capture || _settings.renderHeadless || _frameSink);
    _loop->SetRenderingEnabled(render);
    if (render) _gl->BeginFrame();
    _loop->RunFrame(deltaTime);
    if (!render) return;
    _gl->EndFrame();
    if (capture) {
        Image image = Screenshot::Capture(_gl->DrawableSize());
        _captureError = Screenshot::WritePng(image, _capturePath) ? "" : _capturePath + ": cannot be written";
        _capturePath.clear();
    }
    if (_frameSink) _frameSink(Screenshot::Capture(_gl->DrawableSize()));
    _gl->Present();
}

void Application::Run(const FrameCallbacks& callbacks) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!callbacks.keepRunning || callbacks.keepRunning()) {
        if (!PumpEvents()) break;
        if (callbacks.beforeFrame) callbacks.beforeFrame();
        auto frameStart = Clock::now();
        if (_settings.headless) {
            RunOneFrame(_settings.headlessFrameSeconds);
        } else if (_paused) {
            SDL_Delay(50);
            last = Clock::now();
            continue;
        } else {
            float elapsed = std::chrono::duration<float>(frameStart - last).count();
            last = frameStart;
            RunOneFrame(std::min(elapsed, 0.25f));
        }
        _lastFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
        if (callbacks.afterFrame) callbacks.afterFrame();
        int target = AppServices::TargetFrameRate();
        if (!_settings.headless && target > 0) {
            auto budget = std::chrono::duration<double>(1.0 / target);
            auto spent = Clock::now() - frameStart;
            if (spent < budget)
                SDL_Delay(
                    static_cast<Uint32>(std::chrono::duration<double, std::milli>(budget - spent).count()));
        }
    }
}

}  // namespace engine
