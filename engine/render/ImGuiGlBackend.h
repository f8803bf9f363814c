#pragma once

#include "engine/render/GlslDialect.h"
#include "engine/render/ImGuiBackend.h"

namespace engine {

// Draws ImGui's draw data over the current GL framebuffer with ImGui's OpenGL 3 backend, which
// saves and restores the GL state it touches. Needs a current GL context for its whole life.
class ImGuiGlBackend final : public ImGuiBackend {
public:
    explicit ImGuiGlBackend(GlslDialect dialect) : _dialect(dialect) {}
    ~ImGuiGlBackend() override;

    void UploadFonts() override;
    void Present(ImDrawData& data) override;

private:
    GlslDialect _dialect;
    bool _initialised = false;
    bool _deviceObjectsMade = false;
};

}  // namespace engine
