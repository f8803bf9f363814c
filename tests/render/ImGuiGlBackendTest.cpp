/*
 * Runs a real UI through the ImGui canvas renderer and its GL backend and checks the resulting
 * pixels. The fixture registers the UI system with the test world's loop, so stepping one frame
 * between BeginFrame and EndFrame is what paints the HUD. Elements are laid out in canvas units,
 * six to a pixel, and the test converts them to find the pixels to probe.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Screen.h"
#include "engine/render/GlContext.h"
#include "engine/render/ImGuiGlBackend.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImGuiCanvasRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace engine {
namespace {
constexpr glm::ivec2 FrameSize{180, 320};

class ImGuiGlBackendTest : public TestWorld {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        GlContextDesc desc;
        desc.headless = true;
        desc.size = FrameSize;
        desc.samples = 1;
        std::string error;
        _gl = GlContext::Create(desc, error);
        if (!_gl) GTEST_SKIP() << "no offscreen GL context: " << error;
        // The screen must match the framebuffer, or the layout would not land on the pixels probed
        // below.
        screen().SetSize(FrameSize.x, FrameSize.y);
        _ui = std::make_unique<UiSystem>(
            std::make_unique<ImGuiCanvasRenderer>(std::make_unique<ImGuiGlBackend>(_gl->Dialect())));
        loop->AddSystem(*_ui);
    }
    // Also runs after a skipped SetUp, when _ui is still null. The loop was given the system by
    // reference, so it is unregistered before it is destroyed; the UI owns the GL backend and so
    // goes before the context.
    void TearDown() override {
        if (_ui) loop->RemoveSystem(*_ui);
        _ui.reset();
        _gl.reset();
        screen().SetSize(540, 960);
    }

    RectTransform& Element(SceneObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                           glm::vec2 sizeDelta) {
        auto& rect = Make("element", &parent).AddComponent<RectTransform>();
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetSizeDelta(sizeDelta);
        rect.SetAnchoredPosition({0, 0});
        return rect;
    }

    Image DrawFrame() {
        _gl->BeginFrame();
        RunFrames(1);
        _gl->EndFrame();
        return Screenshot::Capture(FrameSize);
    }

    std::unique_ptr<GlContext> _gl;
    std::unique_ptr<UiSystem> _ui;
};

// Tolerance is in byte levels for each channel; alpha is not compared.
bool Near(glm::u8vec4 pixel, glm::ivec3 expected, int tolerance = 8) {
    return std::abs(pixel.r - expected.r) <= tolerance && std::abs(pixel.g - expected.g) <= tolerance &&
           std::abs(pixel.b - expected.b) <= tolerance;
}
}  // namespace

TEST_F(ImGuiGlBackendTest, HudIsPaintedOverTheFramebuffer) {
    auto& root = Make("hud");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();  // 1080x1920 reference: one canvas unit is a sixth of a pixel here
    Element(root, {0, 0}, {1, 1}, {0, 0}).Object().AddComponent<UiImage>().SetColor({0, 0, 0.5f, 1});
    // 600x300 units are 100x50 pixels around (90, 160), so the button spans x 40 to 140 and y 135
    // to 185.
    auto& button = Element(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 300}).Object().AddComponent<UiImage>();
    button.SetColor({1, 0, 0, 1});
    // 120 units are 20 pixels, so the top left arc is centred on (60, 155). Pixel (41, 136) is
    // about 27 pixels from there: inside the rectangle but outside the rounding.
    button.SetCornerRadius(120);
    auto& label = Element(root, {0, 1}, {1, 1}, {0, 300}).Object().AddComponent<Text>();
    // A pivot at the top edge hangs the 300-unit label down from the canvas top, filling the first
    // 50 pixel rows.
    label.GetRectTransform()->SetPivot({0.5f, 1});
    label.SetText("$1.50K");
    label.SetFontSize(240);
    label.SetBold(true);

    Image frame = DrawFrame();
    EXPECT_TRUE(Near(frame.At(90, 160), {255, 0, 0})) << "the button's middle";
    EXPECT_TRUE(Near(frame.At(90, 300), {0, 0, 128})) << "the background";
    EXPECT_TRUE(Near(frame.At(41, 136), {0, 0, 128})) << "a rounded-off corner of the button";
    // Background and button have no green, so only the label's glyphs can pass both thresholds.
    int lit = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < FrameSize.x; ++x) lit += frame.At(x, y).r > 200 && frame.At(x, y).g > 200;
    EXPECT_GT(lit, 80) << "white glyph pixels in the label's band";
}
}  // namespace engine
