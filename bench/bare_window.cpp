// The least a program of this kind does to show its first frame: SDL2 opens a window with an OpenGL
// 3.3 core context, Dear ImGui builds its default font and draws one small window, and the frame is
// read back and written as a PNG, as ferris-park writes its first frame with --screenshot-at 0. The
// launch benchmark runs this beside ferris-park to compare start-up time and peak memory. With
// SAMPLES above 1 the frame is drawn multisampled into a framebuffer of its own and resolved by the
// driver's blit before it is read.
// Usage: bare_window OUTPUT.png [SAMPLES]
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/render/GlApi.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {
constexpr int Width = 540;
constexpr int Height = 960;

void DrawFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::Begin("Bare");
    ImGui::Text("$300");
    ImGui::End();
    ImGui::Render();
    glViewport(0, 0, Width, Height);
    glClearColor(0.35f, 0.66f, 0.94f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glFinish();
}

// A framebuffer of one colour buffer with `samples` samples per pixel, bound for drawing and reading.
GLuint Framebuffer(int samples) {
    GLuint framebuffer = 0, color = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, Width, Height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    return framebuffer;
}

// Draws the frame with `samples` samples per pixel and leaves it, resolved, as the read framebuffer.
void DrawFrameWith(int samples) {
    if (samples <= 1) {
        DrawFrame();
        return;
    }
    const GLuint multisampled = Framebuffer(samples);
    DrawFrame();
    const GLuint resolved = Framebuffer(1);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled);
    glBlitFramebuffer(0, 0, Width, Height, 0, 0, Width, Height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
    glFinish();
}

bool WritePng(const char* path) {
    std::vector<unsigned char> pixels(static_cast<size_t>(Width) * Height * 4);
    glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path, Width, Height, 4, pixels.data(), Width * 4) != 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: bare_window OUTPUT.png [SAMPLES]\n");
        return 2;
    }
    const int samples = argc == 3 ? std::atoi(argv[2]) : 1;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, Width,
                                          Height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) return 1;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // leaves no imgui.ini behind
    ImGui_ImplSDL2_InitForOpenGL(window, context);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    DrawFrameWith(samples);
    const bool written = WritePng(argv[1]);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return written ? 0 : 1;
}
