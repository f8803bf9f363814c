#include "engine/render/GlContext.h"

#include <SDL.h>

#include <stdexcept>

#include "engine/render/GlApi.h"
#include "engine/render/OffscreenTarget.h"

// GlContext keeps the GL library loaded for the life of the process, so SDL's record of it outlives
// SDL's video subsystem and ICU (loaded by the GL driver) keeps a cache; LeakSanitizer would report
// both when any process that drew exits. Defined here, with the context, so the program, the tests
// and the benchmarks all get it. Without sanitizers this is a plain unused function.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2\n"
           "leak:libicuuc\n";
}
// Without this, every such exit would add a table of used suppressions to stderr.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

namespace engine {

namespace {

// The hidden window of a headless context only carries the context; its own framebuffer is unused.
constexpr int HeadlessWindowSize = 16;

void SetContextAttributes(bool openGlEs, bool headless, int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        openGlEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, openGlEs ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, headless ? 0 : 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, headless ? 0 : 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

}  // namespace

Result<std::unique_ptr<GlContext>> GlContext::Create(const GlContextDesc& desc) {
    std::unique_ptr<GlContext> context(new GlContext());
    if (Status opened = context->Open(desc); !opened) return opened;
    return context;
}

Status GlContext::Open(const GlContextDesc& desc) {
    if (desc.headless) {
        // Only has an effect before the video subsystem starts; the offscreen driver renders through
        // EGL (Mesa llvmpipe on a machine without a display).
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        _setDriverHint = true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return Status::Fail(std::string("SDL video could not start: ") + SDL_GetError());
    }
    _videoInitialised = true;
    _dialect = desc.openGlEs ? GlslDialect::Es300 : GlslDialect::Desktop330;
    int windowSamples = desc.headless ? 0 : desc.samples;
    // SDL picks GLX or EGL by the requested profile when it loads the library.
    SetContextAttributes(desc.openGlEs, desc.headless, windowSamples);
    // Never unloaded: SDL would drop the GL driver with its last window, leaving Mesa's allocations
    // unreachable (reported as leaks) and making the next context load it all over again.
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        return Status::Fail(std::string("GL library could not be loaded: ") + SDL_GetError());
    }
    Status window = CreateWindowAndContext(desc, windowSamples);
    if (!window && windowSamples > 1) window = CreateWindowAndContext(desc, 0);
    if (!window) return window;
    int version = GlVersion();
    bool es = !GlIsDesktop();
    if (es != desc.openGlEs || version < (es ? 30 : 33)) {
        return Status::Fail("GL context too old or of the wrong kind: " +
                            std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))));
    }
    if (!desc.headless) {
        SDL_GL_SetSwapInterval(desc.vsync ? 1 : 0);
        return Status::Ok();
    }
    _samples = desc.samples;
    _multisampleFromNextFrame = _multisampled = !desc.deferMultisampling;
    try {
        _offscreen = std::make_unique<OffscreenTarget>(desc.size, _multisampled ? _samples : 1);
    } catch (const std::runtime_error& e) {
        return Status::Fail(e.what());
    }
    return Status::Ok();
}

Status GlContext::CreateWindowAndContext(const GlContextDesc& desc, int samples) {
    SetContextAttributes(desc.openGlEs, desc.headless, samples);
    Uint32 flags = SDL_WINDOW_OPENGL |
                   (desc.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    glm::ivec2 size = desc.headless ? glm::ivec2(HeadlessWindowSize) : desc.size;
    _window = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                               size.y, flags);
    if (_window == nullptr) {
        return Status::Fail(std::string("SDL window could not be created: ") + SDL_GetError());
    }
    _context = SDL_GL_CreateContext(_window);
    if (_context == nullptr || SDL_GL_MakeCurrent(_window, _context) != 0) {
        const std::string error = std::string("GL context could not be created: ") + SDL_GetError();
        if (_context != nullptr) SDL_GL_DeleteContext(_context);
        _context = nullptr;
        SDL_DestroyWindow(_window);
        _window = nullptr;
        return Status::Fail(error);
    }
    return Status::Ok();
}

GlContext::~GlContext() {
    if (_offscreen) {
        MakeCurrent();
        _offscreen.reset();
    }
    if (_context != nullptr) SDL_GL_DeleteContext(_context);
    if (_window != nullptr) SDL_DestroyWindow(_window);
    if (_videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (_setDriverHint) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

std::string GlContext::RendererName() const {
    return std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) + " / " +
           reinterpret_cast<const char*>(glGetString(GL_VERSION));
}

glm::ivec2 GlContext::DrawableSize() const {
    if (_offscreen) return _offscreen->Size();
    glm::ivec2 size;
    SDL_GL_GetDrawableSize(_window, &size.x, &size.y);
    return size;
}

glm::ivec2 GlContext::WindowSize() const {
    if (_offscreen) return _offscreen->Size();
    glm::ivec2 size;
    SDL_GetWindowSize(_window, &size.x, &size.y);
    return size;
}

void GlContext::ResizeOffscreen(glm::ivec2 size) {
    if (_offscreen) _offscreen->Resize(size);
}

void GlContext::MakeCurrent() const {
    SDL_GL_MakeCurrent(_window, _context);
}

void GlContext::Multisample() {
    _multisampled = true;
    try {
        _offscreen->SetSamples(_samples);
    } catch (const std::runtime_error&) {
        // As a window falls back to no multisampling where the driver has none, so does the target.
        _offscreen->SetSamples(1);
    }
}

void GlContext::BeginFrame() {
    if (_offscreen) {
        if (_multisampleFromNextFrame && !_multisampled) Multisample();
        _offscreen->BindForDrawing();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

void GlContext::EndFrame() const {
    if (_offscreen) {
        _offscreen->Resolve();
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    }
}

void GlContext::Finish() const {
    glFinish();
}

void GlContext::Present() const {
    if (!_offscreen) SDL_GL_SwapWindow(_window);
}

}  // namespace engine
