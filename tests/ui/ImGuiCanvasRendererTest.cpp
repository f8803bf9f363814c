/*
 * Feeds UI draw lists to the ImGui canvas renderer and inspects the vertices it produces, with no
 * window or GPU. Each test fills a UiDrawList, calls Draw with a 540x960 screen and reads
 * LastDrawData, from which VertexBounds takes the box the glyphs cover. A counting backend stands
 * in where uploads and presents matter; the others run without one. The last test checks that the
 * renderer restores whichever ImGui context was current.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <glm/common.hpp>

#include "engine/ui/ImGuiCanvasRenderer.h"

using engine::HorizontalAlignment;
using engine::ImGuiCanvasRenderer;
using engine::UiDrawList;
using engine::UiShapeItem;
using engine::UiTextItem;
using engine::VerticalAlignment;

namespace {
// The renderer owns the backend, so the counts live outside it, in integers of the test that must
// outlive the renderer.
struct CountingBackend final : engine::ImGuiBackend {
    int* uploads;
    int* presents;
    CountingBackend(int* u, int* p) : uploads(u), presents(p) {}
    void UploadFonts() override { ++*uploads; }
    void Present(ImDrawData&) override { ++*presents; }
};

struct Bounds {
    // Inverted infinities let the first vertex set both corners. With no vertices min stays above
    // max.
    glm::vec2 min{INFINITY};
    glm::vec2 max{-INFINITY};
};

// Takes in all vertices of all command lists, so the result is meaningful for text only if the
// list holds nothing else.
Bounds VertexBounds(const ImDrawData& data) {
    Bounds bounds;
    for (int i = 0; i < data.CmdListsCount; ++i)
        for (const ImDrawVert& v : data.CmdLists[i]->VtxBuffer) {
            bounds.min = glm::min(bounds.min, glm::vec2(v.pos.x, v.pos.y));
            bounds.max = glm::max(bounds.max, glm::vec2(v.pos.x, v.pos.y));
        }
    return bounds;
}

// The box runs from (100, 200) to (400, 300), so its middle is (250, 250). Baking at the drawn
// size means the glyphs are not rescaled.
UiTextItem Label(const char* text, float size, HorizontalAlignment h, VerticalAlignment v) {
    UiTextItem item;
    item.text = text;
    item.boxMin = {100, 200};
    item.boxMax = {400, 300};
    item.pixelSize = item.bakeSize = size;
    item.horizontal = h;
    item.vertical = v;
    return item;
}

struct AlignmentCase {
    HorizontalAlignment horizontal;
    VerticalAlignment vertical;
};
}  // namespace

TEST(ImGuiCanvasRenderer, UploadsTheFontAtlasOnlyWhenItWasRebuilt) {
    int uploads = 0, presents = 0;
    ImGuiCanvasRenderer renderer(std::make_unique<CountingBackend>(&uploads, &presents));
    UiDrawList list;
    list.items.push_back(UiShapeItem{{{10, 10}, {50, 10}, {50, 40}, {10, 40}}, {1, 0, 0, 1}});
    list.items.push_back(Label("$300", 32, HorizontalAlignment::Center, VerticalAlignment::Middle));
    renderer.Draw(list, {540, 960});
    EXPECT_EQ(uploads, 1);
    EXPECT_EQ(presents, 1);
    renderer.Draw(list, {540, 960});
    EXPECT_EQ(uploads, 1) << "same sizes as last frame";
    // No earlier item used size 47, so the atlas has to be rebuilt and uploaded once more.
    list.items.push_back(Label("+$15", 47, HorizontalAlignment::Center, VerticalAlignment::Middle));
    renderer.Draw(list, {540, 960});
    EXPECT_EQ(uploads, 2) << "a new size was baked before the frame was built";
    // Each Draw presents once, whether or not it uploaded fonts.
    EXPECT_EQ(presents, 3);
    EXPECT_GT(renderer.LastDrawData()->TotalVtxCount, 0);
}

TEST(ImGuiCanvasRenderer, TextSitsInItsBoxByItsAlignment) {
    const AlignmentCase cases[] = {
        {HorizontalAlignment::Left, VerticalAlignment::Top},
        {HorizontalAlignment::Center, VerticalAlignment::Middle},
        {HorizontalAlignment::Right, VerticalAlignment::Bottom},
    };
    ImGuiCanvasRenderer renderer;
    for (const AlignmentCase& c : cases) {
        UiDrawList list;
        list.items.push_back(Label("MAX", 40, c.horizontal, c.vertical));
        renderer.Draw(list, {540, 960});
        // The list holds a single label, so these are the bounds of its glyphs alone.
        Bounds glyphs = VertexBounds(*renderer.LastDrawData());
        float width = glyphs.max.x - glyphs.min.x;
        EXPECT_GT(width, 40) << "three capitals at 40 px";
        EXPECT_LT(glyphs.max.y - glyphs.min.y, 40);
        switch (c.horizontal) {
            case HorizontalAlignment::Left:
                EXPECT_NEAR(glyphs.min.x, 100, 4);
                break;
            case HorizontalAlignment::Center:
                EXPECT_NEAR((glyphs.min.x + glyphs.max.x) / 2, 250, 4);
                break;
            case HorizontalAlignment::Right:
                EXPECT_NEAR(glyphs.max.x, 400, 4);
                break;
        }
        // The top and bottom checks allow more than the middle one, since capitals don't fill the
        // whole line height: there is room above them, and below the baseline for descenders.
        switch (c.vertical) {
            case VerticalAlignment::Top:
                EXPECT_NEAR(glyphs.min.y, 200, 10);
                break;
            case VerticalAlignment::Middle:
                EXPECT_NEAR((glyphs.min.y + glyphs.max.y) / 2, 250, 4);
                break;
            case VerticalAlignment::Bottom:
                EXPECT_NEAR(glyphs.max.y, 300, 12);
                break;
        }
    }
}

TEST(ImGuiCanvasRenderer, OutlineSurroundsTheGlyphsByItsWidthInItsColour) {
    // With the TrueType faces the outline is one baked layer; ImGui's own font draws copies all round.
    const struct {
        // A directory that doesn't exist forces the fallback to ImGui's own font.
        const char* fontDirectory;
        bool oneLayer;
    } cases[] = {{engine::UiFontAtlas::DefaultFontDirectory, true}, {"/nonexistent/fonts", false}};
    for (const auto& c : cases) {
        ImGuiCanvasRenderer renderer(nullptr, c.fontDirectory);
        // Without the TrueType faces the one-layer case can't be tested, so it is passed over; the
        // fallback case still runs.
        if (c.oneLayer && !renderer.Fonts().HasTrueTypeFaces()) continue;  // fonts-dejavu-core missing
        UiDrawList list;
        list.items.push_back(Label("+$7", 40, HorizontalAlignment::Center, VerticalAlignment::Middle));
        renderer.Draw(list, {540, 960});
        // Bounds and count are copied out now, because the next Draw replaces what LastDrawData
        // shows.
        Bounds plain = VertexBounds(*renderer.LastDrawData());
        int plainVertices = renderer.LastDrawData()->TotalVtxCount;

        // A reference into the list, so the outline set here is what the next Draw sees. The label
        // is item 0; std::get would throw if that item were a shape.
        auto& label = std::get<UiTextItem>(list.items[0]);
        label.outlineWidth = 3;
        label.outlineColor = {0, 0, 0, 1};
        renderer.Draw(list, {540, 960});
        const ImDrawData& data = *renderer.LastDrawData();
        Bounds outlined = VertexBounds(data);
        // The outline must grow the box by 3 pixels on every side; the tolerance leaves one pixel
        // for rounding to whole texels, plus float error.
        EXPECT_NEAR(outlined.min.x, plain.min.x - 3, 1.01) << c.fontDirectory;
        EXPECT_NEAR(outlined.max.x, plain.max.x + 3, 1.01) << c.fontDirectory;
        EXPECT_NEAR(outlined.min.y, plain.min.y - 3, 1.01) << c.fontDirectory;
        EXPECT_NEAR(outlined.max.y, plain.max.y + 3, 1.01) << c.fontDirectory;
        // One baked layer adds exactly as many vertices as the glyphs have, while separate copies
        // add that number once per copy.
        if (c.oneLayer)
            EXPECT_EQ(data.TotalVtxCount, plainVertices * 2) << "one layer of outlines, then the glyphs";
        else
            EXPECT_GT(data.TotalVtxCount, plainVertices * 8) << "copies all round, then the glyphs";
        // Vertices are drawn in buffer order, so black at the front and white at the back means
        // the outline lies underneath.
        const ImDrawList& draw = *data.CmdLists[data.CmdListsCount - 1];
        EXPECT_EQ(draw.VtxBuffer.front().col, IM_COL32(0, 0, 0, 255)) << "outline first, under the glyphs";
        EXPECT_EQ(draw.VtxBuffer.back().col, IM_COL32(255, 255, 255, 255));
    }
}

TEST(ImGuiCanvasRenderer, LeavesWhicheverImGuiContextWasCurrentAlone) {
    ImGuiContext* tools = ImGui::CreateContext();
    ImGui::SetCurrentContext(tools);
    {
        // The inner scope makes the three checks cover construction, drawing and destruction of
        // the renderer in turn.
        ImGuiCanvasRenderer renderer;
        EXPECT_EQ(ImGui::GetCurrentContext(), tools);
        UiDrawList list;
        list.items.push_back(Label("$1", 20, HorizontalAlignment::Left, VerticalAlignment::Top));
        renderer.Draw(list, {540, 960});
        EXPECT_EQ(ImGui::GetCurrentContext(), tools);
    }
    EXPECT_EQ(ImGui::GetCurrentContext(), tools);
    // The test made this context, so it has to destroy it, after the renderer is gone.
    ImGui::DestroyContext(tools);
}
