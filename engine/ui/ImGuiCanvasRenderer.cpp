/*
 * Draws a frame's shapes and texts through an ImGui context that is current only while a call
 * needs it. Draw goes over the list twice: the first pass tells the font atlas which faces the
 * texts need, the second records the geometry. Between them the atlas is rebuilt and uploaded,
 * because ImGui locks it once a frame has begun. Items are recorded in list order, so later ones
 * cover earlier ones, and a text's outline goes in just before its letters.
 */
#include "engine/ui/ImGuiCanvasRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string_view>
#include <vector>

#include "engine/ui/ImGuiContextScope.h"

namespace engine {
namespace {
ImU32 ToImColor(glm::vec4 color) {
    return ImGui::ColorConvertFloat4ToU32({color.r, color.g, color.b, color.a});
}

std::vector<ImVec2> ToImPoints(const std::vector<glm::vec2>& points) {
    std::vector<ImVec2> converted;
    converted.reserve(points.size());
    for (glm::vec2 p : points) converted.push_back({p.x, p.y});
    return converted;
}

// In a box from 100 to 300 an extent of 80 starts at 100, 160 or 220. One of 260 is not clipped:
// centred, it starts at 70 and runs 30 past both ends.
float AlignedStart(float min, float max, float extent, HorizontalAlignment alignment) {
    switch (alignment) {
        case HorizontalAlignment::Left:
            return min;
        case HorizontalAlignment::Center:
            return (min + max - extent) * 0.5f;
        case HorizontalAlignment::Right:
            return max - extent;
    }
    return min;
}

// Screen y grows downwards, so the top of the box is its min.
float AlignedStart(float min, float max, float extent, VerticalAlignment alignment) {
    switch (alignment) {
        case VerticalAlignment::Top:
            return min;
        case VerticalAlignment::Middle:
            return (min + max - extent) * 0.5f;
        case VerticalAlignment::Bottom:
            return max - extent;
    }
    return min;
}

// The outline's width at the size the glyphs are rasterised at.
float OutlineAtBakeSize(const UiTextItem& text) {
    // An outline 3 wide on text 60 high, baked at 40, is 2 wide in the atlas; drawing the glyphs
    // scaled by 60/40 makes it 3 again. A text size of zero would divide by zero, so the width is
    // then left as it is.
    return text.pixelSize > 0.0f ? text.outlineWidth * text.bakeSize / text.pixelSize : text.outlineWidth;
}

// A see-through outline drawn as copies laid over one another came out denser than its colour, about
// as dense as four layers of it; the outline drawn once gets that density back, so a fading label
// fades as it always did.
glm::vec4 DenseAsCopies(glm::vec4 color) {
    // Four layers each let through 1 - a of what lies behind: an alpha of 0.5 becomes 1 - 0.0625 =
    // 0.9375, while 0 and 1 stay as they are.
    color.a = 1.0f - std::pow(1.0f - color.a, 4.0f);
    return color;
}

bool HasOutline(const UiTextItem& text) {
    return text.outlineWidth > 0.0f && text.outlineColor.a > 0.0f;
}
}  // namespace

ImGuiCanvasRenderer::ImGuiCanvasRenderer(std::unique_ptr<ImGuiBackend> backend,
                                         const std::string& fontDirectory)
    : _backend(std::move(backend)) {
    IMGUI_CHECKVERSION();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    _context = ImGui::CreateContext();
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the HUD is worth remembering between runs
    io.LogFilename = nullptr;
    _fonts = std::make_unique<UiFontAtlas>(*io.Fonts, fontDirectory);
    ImGui::SetCurrentContext(previous);
}

ImGuiCanvasRenderer::~ImGuiCanvasRenderer() {
    {
        // The backend and the fonts go while their context is alive and current: _fonts refers to
        // the atlas the context owns, which DestroyContext frees.
        ImGuiContextScope scope(_context);
        _backend.reset();
        _fonts.reset();
    }
    ImGui::DestroyContext(_context);
}

void ImGuiCanvasRenderer::Draw(const UiDrawList& list, glm::vec2 screenSize) {
    ImGuiContextScope scope(_context);
    for (const UiDrawItem& item : list.items) {
        const auto* text = std::get_if<UiTextItem>(&item);
        if (!text) continue;
        _fonts->Want(text->bakeSize, text->bold);
        if (HasOutline(*text)) _fonts->WantOutline(text->bakeSize, text->bold, OutlineAtBakeSize(*text));
    }
    bool rebuilt = _fonts->RebuildIfWanted();
    // A rebuild moves glyphs to new places in the texture, so the backend needs the new one before
    // text is drawn with the new coordinates.
    if (_backend && (rebuilt || !_fontsUploaded)) {
        _backend->UploadFonts();
        _fontsUploaded = true;
    }
    ImGuiIO& io = ImGui::GetIO();
    // An empty screen counts as one pixel each way, and NewFrame needs a time step above zero.
    io.DisplaySize = {std::max(screenSize.x, 1.0f), std::max(screenSize.y, 1.0f)};
    io.DeltaTime = 1.0f / 60.0f;  // ImGui's own animations are not used
    ImGui::NewFrame();
    ImDrawList& draw = *ImGui::GetForegroundDrawList();
    for (const UiDrawItem& item : list.items) {
        if (auto* shape = std::get_if<UiShapeItem>(&item))
            DrawShape(draw, *shape);
        else
            DrawText(draw, std::get<UiTextItem>(item));
    }
    ImGui::Render();
    if (_backend) _backend->Present(*ImGui::GetDrawData());
}

const ImDrawData* ImGuiCanvasRenderer::LastDrawData() const {
    ImGuiContextScope scope(_context);
    return ImGui::GetDrawData();
}

void ImGuiCanvasRenderer::DrawShape(ImDrawList& draw, const UiShapeItem& shape) {
    if (shape.fill.size() < 3) return;
    std::vector<ImVec2> fill = ToImPoints(shape.fill);
    // ImGui softens the edges on the assumption of clockwise winding, so the points keep their
    // order.
    draw.AddConvexPolyFilled(fill.data(), static_cast<int>(fill.size()), ToImColor(shape.fillColor));
    if (shape.outlineWidth <= 0.0f || shape.outline.size() < 3) return;
    std::vector<ImVec2> outline = ToImPoints(shape.outline);
    draw.AddPolyline(outline.data(), static_cast<int>(outline.size()), ToImColor(shape.outlineColor),
                     ImDrawFlags_Closed, shape.outlineWidth);
}

void ImGuiCanvasRenderer::DrawText(ImDrawList& draw, const UiTextItem& text) {
    ImFont* font = _fonts->Pick(text.bakeSize, text.bold);
    if (!font) return;
    if (HasOutline(text)) {
        const ImU32 outline = ToImColor(text.outlineColor);
        if (ImFont* outlines = _fonts->PickOutline(text.bakeSize, text.bold, OutlineAtBakeSize(text))) {
            DrawTextLines(draw, *font, *outlines, text, glm::vec2(0.0f),
                          ToImColor(DenseAsCopies(text.outlineColor)));
        } else {
            // No outline face (ImGui's own font): copies of the glyphs around a circle instead.
            int copies = text.outlineWidth <= 1.5f ? 8 : 16;
            for (int i = 0; i < copies; ++i) {
                float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(copies);
                // With 8 copies and width 1, copy 1 sits at 45 degrees, offset (0.71, 0.71). The
                // colour is passed as it is here, since the overlapping copies build up the
                // density themselves.
                glm::vec2 offset = text.outlineWidth * glm::vec2(std::cos(angle), std::sin(angle));
                DrawTextLines(draw, *font, *font, text, offset, outline);
            }
        }
    }
    DrawTextLines(draw, *font, *font, text, glm::vec2(0.0f), ToImColor(text.color));
}

void ImGuiCanvasRenderer::DrawTextLines(ImDrawList& draw, const ImFont& layout, ImFont& font,
                                        const UiTextItem& text, glm::vec2 offset, unsigned int color) {
    std::string_view all = text.text;
    int lines = 1 + static_cast<int>(std::count(all.begin(), all.end(), '\n'));
    float height = text.pixelSize * static_cast<float>(lines);
    float y = AlignedStart(text.boxMin.y, text.boxMax.y, height, text.vertical) + offset.y;
    // After the last break find gives npos, which min turns into the text's length; start then
    // lands one past it and ends the loop. "ab\nc" gives 0 to 2, then 3 to 4. The <= lets an empty
    // last line through, matching the count above.
    for (size_t start = 0; start <= all.size();) {
        size_t end = std::min(all.find('\n', start), all.size());
        const char* begin = all.data() + start;
        const char* finish = all.data() + end;
        // The plain face measures for outline and letters alike, so both start at the same x;
        // FLT_MAX and 0 switch off the width limit and wrapping.
        float width = layout.CalcTextSizeA(text.pixelSize, FLT_MAX, 0.0f, begin, finish).x;
        float x = AlignedStart(text.boxMin.x, text.boxMax.x, width, text.horizontal) + offset.x;
        // Whole pixels keep glyphs drawn at their baked size as sharp as they were rasterised.
        draw.AddText(&font, text.pixelSize, {std::round(x), std::round(y)}, color, begin, finish);
        y += text.pixelSize;
        start = end + 1;
    }
}

}  // namespace engine
