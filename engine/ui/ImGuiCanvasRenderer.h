#pragma once

#include <memory>

#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/ImGuiBackend.h"
#include "engine/ui/UiFontAtlas.h"

struct ImGuiContext;
struct ImDrawList;
struct ImFont;

namespace engine {

// Paints the UI with Dear ImGui draw lists: every frame fills the foreground draw list of an ImGui
// context of its own (so it neither sees nor disturbs any tool window's context) and hands the
// result to the backend. Without a backend it only builds the draw data, which is how it is
// tested without GL.
class ImGuiCanvasRenderer final : public CanvasRenderer {
public:
    explicit ImGuiCanvasRenderer(std::unique_ptr<ImGuiBackend> backend = nullptr,
                                 const std::string& fontDirectory = UiFontAtlas::DefaultFontDirectory);
    ~ImGuiCanvasRenderer() override;
    ImGuiCanvasRenderer(const ImGuiCanvasRenderer&) = delete;
    ImGuiCanvasRenderer& operator=(const ImGuiCanvasRenderer&) = delete;

    void Draw(const UiDrawList& list, glm::vec2 screenSize) override;

    // The last frame's draw data; valid until the next Draw.
    const ImDrawData* LastDrawData() const;
    const UiFontAtlas& Fonts() const { return *_fonts; }

private:
    void DrawShape(ImDrawList& draw, const UiShapeItem& shape);
    void DrawText(ImDrawList& draw, const UiTextItem& text);
    // Laid out by `layout`'s advances, drawn with `font`'s glyphs.
    void DrawTextLines(ImDrawList& draw, const ImFont& layout, ImFont& font, const UiTextItem& text,
                       glm::vec2 offset, unsigned int color);

    ImGuiContext* _context = nullptr;
    std::unique_ptr<UiFontAtlas> _fonts;
    std::unique_ptr<ImGuiBackend> _backend;
    bool _fontsUploaded = false;
};

}  // namespace engine
