#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/core/Status.h"
#include "engine/render/GlslDialect.h"

struct SDL_Window;

namespace engine {

class OffscreenTarget;

struct GlContextDesc {
    std::string title = "Ferris Park";
    glm::ivec2 size{540, 960};  // window size in screen points; headless: the offscreen target in pixels
    bool headless = false;  // no display needed: SDL's offscreen driver, EGL, an offscreen target
    bool openGlEs = false;  // OpenGL ES 3.0 instead of desktop OpenGL 3.3 core
    int samples = 4;  // multisampling; falls back to none where unsupported
    // Headless: the first frames are drawn with one sample, and the multisampled target is only
    // made once StartMultisampling is called, so a launch shows its first frame sooner.
    bool deferMultisampling = false;
    bool vsync = true;  // windowed only
};

// The SDL window (hidden when headless) and its GL context. Holds a reference on SDL's video
// subsystem. GL objects belong to the context that was current when they were made and must die
// before it; with several contexts alive, MakeCurrent picks the one GL calls go to.
class GlContext {
public:
    // Fails with the reason when no context can be had (no display, no driver, old GL).
    static Result<std::unique_ptr<GlContext>> Create(const GlContextDesc& desc);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool IsHeadless() const { return _offscreen != nullptr; }
    GlslDialect Dialect() const { return _dialect; }
    SDL_Window* Window() const { return _window; }
    void* NativeContext() const { return _context; }
    std::string RendererName() const;

    // Pixels rendered per frame; differs from WindowSize on high-DPI screens.
    glm::ivec2 DrawableSize() const;
    // The frame SDL reports mouse positions in.
    glm::ivec2 WindowSize() const;
    // Headless only: the size of the offscreen target in pixels.
    void ResizeOffscreen(glm::ivec2 size);

    // Headless with deferred multisampling: the frames from the next one on get all their samples.
    void StartMultisampling() { _multisampleFromNextFrame = true; }

    // Needed again after another context was made current on this thread.
    void MakeCurrent() const;
    void BeginFrame();
    // Makes the finished frame the read framebuffer, for screenshots; call before Present.
    void EndFrame() const;
    void Present() const;
    // Blocks until the GPU has finished every command issued so far.
    void Finish() const;

private:
    GlContext() = default;
    Status Open(const GlContextDesc& desc);
    Status CreateWindowAndContext(const GlContextDesc& desc, int samples);
    void Multisample();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _videoInitialised = false;
    bool _setDriverHint = false;
    GlslDialect _dialect = GlslDialect::Desktop330;
    std::unique_ptr<OffscreenTarget> _offscreen;
    int _samples = 1;  // what the offscreen target is to get
    bool _multisampleFromNextFrame = true;
    bool _multisampled = true;  // the target has been made with _samples
};

}  // namespace engine
