#pragma once

struct ImDrawData;

namespace engine {

// What turns ImGui's draw data into pixels (the GL one is ImGuiGlBackend). Every call is
// made with the owning ImGui context current, and the backend dies while it still is.
class ImGuiBackend {
public:
    virtual ~ImGuiBackend() = default;
    // The font atlas was rebuilt: upload it before the frame is built, so the frame's draw
    // commands name the new texture.
    virtual void UploadFonts() = 0;
    virtual void Present(ImDrawData& data) = 0;
};

}  // namespace engine
