#include <gtest/gtest.h>

#include <cstdlib>

#include "HeadlessGl.h"
#include "engine/render/CameraMath.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screenshot.h"

namespace engine {
namespace {

std::unique_ptr<GlContext> Headless(bool openGlEs, int samples, glm::ivec2 size, std::string& error) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    GlContextDesc desc;
    desc.headless = true;
    desc.openGlEs = openGlEs;
    desc.samples = samples;
    desc.size = size;
    Result<std::unique_ptr<GlContext>> created = GlContext::Create(desc);
    if (!created) {
        error = created.Error();
        return nullptr;
    }
    return std::move(*created);
}

TEST(GlContext, BothDialectsDrawAMultisampledFrameThatCanBeReadBack) {
    const glm::vec3 sky{0.1f, 0.2f, 0.9f};
    for (bool openGlEs : {false, true}) {
        std::string error;
        auto context = Headless(openGlEs, 4, {90, 160}, error);
        if (!context) GTEST_SKIP() << "no offscreen GL context (ES " << openGlEs << "): " << error;
        EXPECT_EQ(context->Dialect(), openGlEs ? GlslDialect::Es300 : GlslDialect::Desktop330);
        RenderDevice device(context->Dialect());
        RenderCamera camera;
        camera.position = {0, 0, 5};
        camera.view = glm::lookAt(camera.position, glm::vec3(0.0f), glm::vec3(0, 1, 0));
        camera.projection = CameraMath::Perspective(50.0f, 90.0f / 160.0f, 0.1f, 100.0f);
        RenderEnvironment environment;
        environment.skyTop = environment.skyBottom = sky;
        DrawItem box{
            device.Mesh(MeshDesc{MeshShape::Box, glm::vec3(2.0f)}), glm::mat4(1.0f), {0, 0, 0, 1}, {1, 0, 0}};
        context->BeginFrame();
        device.Render(context->DrawableSize(), camera, environment, std::span(&box, 1));
        context->EndFrame();
        Image frame = Screenshot::Capture(context->DrawableSize());
        EXPECT_TRUE(ColorNear(frame.At(45, 80), {1, 0, 0}, 2)) << "ES " << openGlEs;
        EXPECT_TRUE(ColorNear(frame.At(0, 0), sky, 2)) << "ES " << openGlEs;
    }
}

TEST(GlContext, OffscreenTargetFollowsResize) {
    std::string error;
    auto context = Headless(false, 1, {540, 960}, error);
    if (!context) GTEST_SKIP() << "no offscreen GL context: " << error;
    EXPECT_TRUE(context->IsHeadless());
    EXPECT_EQ(context->DrawableSize(), glm::ivec2(540, 960));
    context->ResizeOffscreen({40, 30});
    EXPECT_EQ(context->DrawableSize(), glm::ivec2(40, 30));
    EXPECT_EQ(context->WindowSize(), glm::ivec2(40, 30));
    RenderDevice device(context->Dialect());
    RenderEnvironment environment;
    environment.skyTop = environment.skyBottom = {0, 1, 0};
    context->BeginFrame();
    device.Render(context->DrawableSize(), RenderCamera{}, environment, {});
    context->EndFrame();
    Image frame = Screenshot::Capture(context->DrawableSize());
    ASSERT_EQ(frame.pixels.size(), 40u * 30u * 4u);
    EXPECT_TRUE(ColorNear(frame.At(39, 29), {0, 1, 0}, 1));
}

}  // namespace
}  // namespace engine
