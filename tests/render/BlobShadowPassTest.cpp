/*
 * Draws a ground slab with blob shadows into an offscreen frame, reads the pixels back and
 * compares them with what the shadows should have done. DrawGround renders and captures one frame
 * and leaves the render statistics in the fixture, so they describe the latest frame drawn.
 * PixelOf uses the same camera to find where a world point landed.
 */
#include <gtest/gtest.h>

#include "HeadlessGl.h"

namespace engine {
namespace {

class BlobShadowPassTest : public HeadlessGlTest {
protected:
    // Looking down at the ground from above, so the ground fills the frame.
    static RenderCamera TopCamera() {
        RenderCamera camera;
        camera.position = {0.0f, 6.0f, 0.01f};
        // The view runs almost straight down Y, so up must be another axis; with Y as up, lookAt
        // would have almost nothing to derive its right vector from.
        camera.view = glm::lookAt(camera.position, glm::vec3(0.0f), glm::vec3(0, 0, -1));
        camera.projection =
            CameraMath::Perspective(50.0f, float(FrameSize.x) / float(FrameSize.y), 0.1f, 100.0f);
        return camera;
    }

    static glm::ivec2 PixelOf(glm::vec3 world) {
        RenderCamera camera = TopCamera();
        return glm::ivec2(
            CameraMath::WorldToScreen(world, camera.view, camera.projection, glm::vec2(FrameSize)).position);
    }

    Image DrawGround(std::span<const ShadowDrop> shadows, DrawItem* blocker = nullptr) {
        RenderEnvironment environment = PlainEnvironment({0.2f, 0.4f, 0.9f});
        environment.lightDirection = {0.0f, -1.0f, 0.0f};
        MeshDesc slab;
        slab.size = {20.0f, 0.2f, 20.0f};
        // The slab is 0.2 thick and centred at -0.1, so its top lies at y = 0, just below the
        // shadows at 0.02.
        std::vector<DrawItem> items{Item(_device->Mesh(slab), {0, -0.1f, 0}, {0.5f, 0.8f, 0.4f, 1.0f})};
        if (blocker) items.push_back(*blocker);
        _context->BeginFrame();
        _stats = _device->Render(FrameSize, TopCamera(), environment, items, {}, shadows);
        _context->EndFrame();
        return Screenshot::Capture(FrameSize);
    }
};

TEST_F(BlobShadowPassTest, DarkensTheGroundUnderItsCentreFadingToNothingAtItsRim) {
    const Image bare = DrawGround({});
    const ShadowDrop drop{{0.0f, 0.02f, 0.0f}, 2.0f, 0.5f, 0.6f};
    const Image shaded = DrawGround(std::span(&drop, 1));
    EXPECT_EQ(_stats.drawCalls, 3) << "the sky, the ground and one call for the shadows";
    const glm::ivec2 centre = PixelOf(drop.center);
    // The diameter of 2 puts the rim at 1 from the centre, so 1.5 is outside it and 0.85 below is
    // just inside.
    const glm::ivec2 outside = PixelOf({1.5f, 0.02f, 0.0f});
    const glm::u8vec4 ground = bare.At(centre.x, centre.y);
    const glm::u8vec4 under = shaded.At(centre.x, centre.y);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(under[c], ground[c] * 0.5f, 3.0f) << "channel " << c;
    EXPECT_EQ(shaded.At(outside.x, outside.y), bare.At(outside.x, outside.y)) << "beyond the rim";
    const glm::ivec2 nearRim = PixelOf({0.85f, 0.02f, 0.0f});
    const int rimGreen = shaded.At(nearRim.x, nearRim.y).g;
    EXPECT_GT(rimGreen, under.g) << "fading towards the rim";
    EXPECT_LT(rimGreen, bare.At(nearRim.x, nearRim.y).g);
}

TEST_F(BlobShadowPassTest, ManyShadowsAreOneDrawCallAndHideBehindWhatStandsInFront) {
    std::vector<ShadowDrop> drops;
    for (int i = 0; i < 50; ++i) drops.push_back({{-2.0f + 0.08f * i, 0.02f, 1.0f}, 0.5f, 0.4f, 0.5f});
    MeshDesc box;
    box.size = glm::vec3(1.0f);
    DrawItem over = Item(_device->Mesh(box), {0.0f, 1.0f, 1.0f}, {1, 0, 0, 1});
    const Image frame = DrawGround(drops, &over);
    // The box adds one call to the three of the test above; fifty shadows still take a single one.
    EXPECT_EQ(_stats.drawCalls, 4);
    EXPECT_EQ(_stats.instances, 2 + 50);
    // The box reaches from y = 0.5 to 1.5 and stands over the row of shadows, so they would darken
    // this pixel if depth were ignored.
    const glm::ivec2 top = PixelOf({0.0f, 1.5f, 1.0f});
    EXPECT_TRUE(ColorNear(frame.At(top.x, top.y), {0.9f, 0, 0}, 3)) << "the box's top is not shaded";
}

}  // namespace
}  // namespace engine
