/*
 * Creates GL contexts without a window, draws the same slanted box in them and compares the frames
 * read back. One helper makes a context or reports why it could not, another draws and captures a
 * frame, and a third measures how far two frames differ. The multisampling tests keep the captured
 * images and destroy one context before making the next, so the comparisons run on plain pixels
 * once the earlier contexts are gone. Where the first context cannot be made, a test skips itself
 * instead of failing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "HeadlessGl.h"
#include "engine/render/CameraMath.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screenshot.h"

namespace engine {
namespace {

// Returns null and fills the error when creation fails; on success the error is left as it was.
// The driver variable is set before the context is created, because SDL reads it when its video
// subsystem starts, and the last argument of setenv makes it replace a value already in the
// environment.
std::unique_ptr<GlContext> Headless(bool openGlEs, int samples, glm::ivec2 size, std::string& error,
                                    bool deferMultisampling = false) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    GlContextDesc desc;
    desc.headless = true;
    desc.openGlEs = openGlEs;
    desc.samples = samples;
    desc.size = size;
    desc.deferMultisampling = deferMultisampling;
    Result<std::unique_ptr<GlContext>> created = GlContext::Create(desc);
    if (!created) {
        error = created.Error();
        return nullptr;
    }
    return std::move(*created);
}

const glm::vec3 Sky{0.1f, 0.2f, 0.9f};

// A red box turned so its edges cross pixels at every slant, on a plain sky; the frame as read back.
Image DrawTurnedBox(GlContext& context) {
    // The device lives for this one call, so it is destroyed while its context still exists;
    // callers may reset the context as soon as they have the image.
    RenderDevice device(context.Dialect());
    RenderCamera camera;
    camera.position = {0, 0, 5};
    camera.view = glm::lookAt(camera.position, glm::vec3(0.0f), glm::vec3(0, 1, 0));
    // The aspect ratio is that of the 90 by 160 contexts whose frames are compared, so the box is
    // not stretched.
    camera.projection = CameraMath::Perspective(50.0f, 90.0f / 160.0f, 0.1f, 100.0f);
    RenderEnvironment environment;
    environment.skyTop = environment.skyBottom = Sky;
    const glm::mat4 turned = glm::rotate(glm::mat4(1.0f), 0.5f, glm::normalize(glm::vec3(1, 2, 3)));
    DrawItem box{device.Mesh(MeshDesc{MeshShape::Box, glm::vec3(2.0f)}), turned, {1, 0, 0, 1}, {0, 0, 0}};
    context.BeginFrame();
    device.Render(context.DrawableSize(), camera, environment, std::span(&box, 1));
    context.EndFrame();
    return Screenshot::Capture(context.DrawableSize());
}

// Compares channel by channel over the length of the first image, so the second must be at least
// as long. Two equal frames give 0, and so does an empty first image.
int LargestChannelDifference(const Image& a, const Image& b) {
    int largest = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        largest = std::max(largest, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
    return largest;
}

TEST(GlContext, BothDialectsDrawAMultisampledFrameThatCanBeReadBack) {
    for (bool openGlEs : {false, true}) {
        std::string error;
        auto context = Headless(openGlEs, 4, {90, 160}, error);
        // Skipping leaves the whole test, so when the desktop context is missing the ES one is not
        // tried either.
        if (!context) GTEST_SKIP() << "no offscreen GL context (ES " << openGlEs << "): " << error;
        EXPECT_EQ(context->Dialect(), openGlEs ? GlslDialect::Es300 : GlslDialect::Desktop330);
        Image frame = DrawTurnedBox(*context);
        // The middle of a 90 by 160 frame, where the box covers the sky. The corner checked below
        // stays clear of it.
        EXPECT_GT(frame.At(45, 80).r, 100) << "ES " << openGlEs;
        EXPECT_LT(frame.At(45, 80).b, 60) << "ES " << openGlEs;
        EXPECT_TRUE(ColorNear(frame.At(0, 0), Sky, 2)) << "ES " << openGlEs;
    }
}

// Desktop GL resolves with a shader of its own, GL ES with the driver's blit: the same frame comes
// out of both, and it is the samples' average (the edges differ from a frame drawn with one sample).
TEST(GlContext, TheDesktopResolveAveragesTheSamplesAsTheDriversBlitDoes) {
    std::string error;
    auto desktop = Headless(false, 4, {90, 160}, error);
    if (!desktop) GTEST_SKIP() << "no offscreen GL context: " << error;
    const Image shaderResolved = DrawTurnedBox(*desktop);
    desktop.reset();
    auto es = Headless(true, 4, {90, 160}, error);
    if (!es) GTEST_SKIP() << "no offscreen GL ES context: " << error;
    const Image blitResolved = DrawTurnedBox(*es);
    es.reset();
    auto single = Headless(false, 1, {90, 160}, error);
    // A desktop context was already made above, so a failure here is an error and no reason to
    // skip.
    ASSERT_TRUE(single) << error;
    const Image oneSample = DrawTurnedBox(*single);

    // One step of difference is allowed for the two ways of averaging to round differently.
    EXPECT_LE(LargestChannelDifference(shaderResolved, blitResolved), 1);
    // The sky's blue is about 230 and the box's is 0, so a single sample of four falling on the
    // other side of an edge shifts that pixel by about 57.
    EXPECT_GT(LargestChannelDifference(shaderResolved, oneSample), 40) << "the edges are not smoothed";
}

// A launch shows its first frame sooner without the multisampled buffers, which are made for the
// frames after it.
TEST(GlContext, DeferredMultisamplingDrawsWithOneSampleUntilItStarts) {
    std::string error;
    auto single = Headless(false, 1, {90, 160}, error);
    if (!single) GTEST_SKIP() << "no offscreen GL context: " << error;
    const Image oneSample = DrawTurnedBox(*single);
    single.reset();
    auto multi = Headless(false, 4, {90, 160}, error);
    ASSERT_TRUE(multi) << error;
    const Image fourSamples = DrawTurnedBox(*multi);
    multi.reset();

    auto deferred = Headless(false, 4, {90, 160}, error, true);
    ASSERT_TRUE(deferred) << error;
    EXPECT_EQ(LargestChannelDifference(DrawTurnedBox(*deferred), oneSample), 0) << "not started yet";
    // A second frame shows that drawing alone does not switch multisampling on; it takes the call
    // below.
    EXPECT_EQ(LargestChannelDifference(DrawTurnedBox(*deferred), oneSample), 0) << "still not";
    deferred->StartMultisampling();
    EXPECT_EQ(LargestChannelDifference(DrawTurnedBox(*deferred), fourSamples), 0);
    // Goes to another size and back, so that the frame can be compared with the earlier one pixel
    // for pixel.
    deferred->ResizeOffscreen({60, 100});
    deferred->ResizeOffscreen({90, 160});
    EXPECT_EQ(LargestChannelDifference(DrawTurnedBox(*deferred), fourSamples), 0)
        << "resizing keeps the samples";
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
    // With no items the sky fills the frame, so the last pixel, at (39, 29), shows that the
    // drawing reaches the far corner of the new size.
    device.Render(context->DrawableSize(), RenderCamera{}, environment, {});
    context->EndFrame();
    Image frame = Screenshot::Capture(context->DrawableSize());
    ASSERT_EQ(frame.pixels.size(), 40u * 30u * 4u);
    EXPECT_TRUE(ColorNear(frame.At(39, 29), {0, 1, 0}, 1));
}

}  // namespace
}  // namespace engine
