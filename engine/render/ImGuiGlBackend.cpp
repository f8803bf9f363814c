#include "engine/render/ImGuiGlBackend.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

namespace engine {

ImGuiGlBackend::~ImGuiGlBackend() {
    if (_initialised) ImGui_ImplOpenGL3_Shutdown();
}

void ImGuiGlBackend::UploadFonts() {
    if (!_initialised) {
        ImGui_ImplOpenGL3_Init(_dialect == GlslDialect::Es300 ? "#version 300 es" : "#version 330 core");
        _initialised = true;
    }
    if (!_deviceObjectsMade) {
        // Makes the shaders and buffers, and the font texture with them.
        ImGui_ImplOpenGL3_CreateDeviceObjects();
        _deviceObjectsMade = true;
    } else {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    // The texture has the pixels now; the atlas's own copies (several MB) are only needed again
    // when it is rebuilt, which makes them anew.
    ImGui::GetIO().Fonts->ClearTexData();
}

void ImGuiGlBackend::Present(ImDrawData& data) {
    if (!_initialised) UploadFonts();
    ImGui_ImplOpenGL3_RenderDrawData(&data);
}

}  // namespace engine
