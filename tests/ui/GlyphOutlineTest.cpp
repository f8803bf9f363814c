#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ui/GlyphOutline.h"

using engine::GlyphOutline;

TEST(GlyphOutline, CopiesStandOnACircleOfTheWidthInTexels) {
    const struct {
        float width;
        glm::vec2 texelsPerPixel;
        size_t copies;
        glm::ivec2 margin;
    } cases[] = {
        {1.0f, {1, 1}, 8, {1, 1}},
        {3.0f, {1, 1}, 16, {3, 3}},
        {3.0f, {2, 1}, 16, {6, 3}},  // glyphs rasterised twice as finely across
    };
    for (const auto& c : cases) {
        const std::vector<glm::ivec2> offsets = GlyphOutline::Offsets(c.width, c.texelsPerPixel);
        EXPECT_EQ(offsets.size(), c.copies) << c.width;
        EXPECT_EQ(GlyphOutline::Margin(offsets), c.margin) << c.width;
        EXPECT_NE(std::find(offsets.begin(), offsets.end(), glm::ivec2(c.margin.x, 0)), offsets.end())
            << "one copy straight to the right";
        EXPECT_NE(std::find(offsets.begin(), offsets.end(), glm::ivec2(0, -c.margin.y)), offsets.end())
            << "one straight up";
    }
}

TEST(GlyphOutline, SpreadCoversWhatTheCopiesLaidOverOneAnotherCover) {
    // A glyph of two texels side by side, one opaque, one half covered, spread by two copies.
    const unsigned char glyph[] = {255, 128};
    const std::vector<glm::ivec2> offsets = {{-1, 0}, {1, 0}};
    ASSERT_EQ(GlyphOutline::Margin(offsets), glm::ivec2(1, 0));
    std::vector<unsigned char> spread(4, 7);
    GlyphOutline::Spread(glyph, 2, {2, 1}, offsets, spread.data(), 4);
    // The left copy lands on texels 0 and 1 of the grown box, the right one on 2 and 3.
    EXPECT_EQ(spread[0], 255);
    EXPECT_EQ(spread[1], 128);
    EXPECT_EQ(spread[2], 255);
    EXPECT_EQ(spread[3], 128);

    // Copies that overlap: both half covered, so three quarters are.
    const unsigned char half[] = {128};
    const std::vector<glm::ivec2> same = {{0, 0}, {0, 0}};
    unsigned char overlapped = 0;
    GlyphOutline::Spread(half, 1, {1, 1}, same, &overlapped, 1);
    EXPECT_NEAR(overlapped, 191, 1);
}
