/*
 * Checks how the scene's resolution follows a pixel budget and the time frames take. A scale
 * object is given its screen in pixels and in points, then fed frame times.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderScale.h"

namespace {
// A phone of 390x844 points.
constexpr glm::ivec2 Points{390, 844};

// Feeds equal frame times until they add up to the given seconds.
void PlayFrames(engine::RenderScale& scale, double frameSeconds, double seconds) {
    for (double t = 0.0; t < seconds; t += frameSeconds) scale.FrameTook(frameSeconds);
}
}  // namespace

TEST(RenderScale, TheBudgetSetsTheScaleOfADenseScreenAndLeavesAnOrdinaryOneWhole) {
    struct Case {
        int density;
        double budget;
        float scale;
    };
    // At density 2 the screen has 780 * 1688 = 1.32 million pixels, and the square root of 1 /
    // 1.32 is 0.87. A budget of 0 means no limit.
    for (const Case& c : {Case{1, 1e6, 1.0f}, Case{2, 1e6, 0.87f}, Case{3, 1e6, 0.58f}, Case{3, 0.0, 1.0f}}) {
        engine::RenderScale scale(c.budget);
        scale.SetScreen(Points * c.density, Points);
        EXPECT_NEAR(scale.Scale(), c.scale, 0.01f) << "density " << c.density << ", budget " << c.budget;
        const glm::ivec2 size = scale.SceneSize();
        // One percent over is allowed, since the size is in whole pixels.
        EXPECT_LE(static_cast<double>(size.x) * size.y, c.budget > 0 ? c.budget * 1.01 : 1e12);
    }
}

TEST(RenderScale, LateFramesLowerTheScaleDownToOnePixelPerPointAndOnTimeFramesRaiseItBack) {
    engine::RenderScale scale(1e6);
    scale.SetScreen(Points * 3, Points);
    const float budget = scale.Scale();
    PlayFrames(scale, 1.0 / 20.0, 0.4);
    EXPECT_EQ(scale.Scale(), budget) << "a moment of late frames changes nothing";
    PlayFrames(scale, 1.0 / 20.0, 20.0);
    EXPECT_NEAR(scale.Scale(), 1.0f / 3.0f, 1e-4f);
    EXPECT_EQ(scale.SceneSize(), Points);
    // Recovery must end exactly at the budget's scale, not above it.
    PlayFrames(scale, 1.0 / 60.0, 60.0);
    EXPECT_EQ(scale.Scale(), budget);
}

TEST(RenderScale, AScreenOfOrdinaryDensityIsNeverDrawnSmaller) {
    engine::RenderScale scale(1e6);
    scale.SetScreen(Points, Points);
    PlayFrames(scale, 1.0 / 10.0, 30.0);
    EXPECT_EQ(scale.Scale(), 1.0f);
    EXPECT_EQ(scale.SceneSize(), Points);
}
