/*
 * Checks how text sizes are grouped into baked sizes, how faces and their outlines are baked into
 * an ImGui atlas, and what is drawn when font files are missing or damaged. The usual path is to
 * want a size, rebuild, then pick a font; a pick before the rebuild gets the nearest size already
 * there. Tests that need real outlines or the real bold face skip themselves when the fonts are
 * not installed, while the fallback tests do without them.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/ui/UiFontAtlas.h"
#include "support/FileContents.h"
#include "support/TestTempDir.h"

using engine::UiFontAtlas;

TEST(UiFontAtlas, BakeSizesAreWholePixelsForSmallTextAndCloseStepsAbove) {
    std::set<float> buckets;
    // Steps of a quarter are exact in binary, so the loop does reach 160. It tries 609 sizes over
    // a range of 153 whole pixels, which have to share fewer than 60 buckets.
    for (float size = 8.0f; size <= 160.0f; size += 0.25f) {
        float bucket = UiFontAtlas::BakeBucket(size);
        EXPECT_EQ(bucket, std::round(bucket)) << size;
        // At size 100 the bucket may be off by 0.5 + 3.1 = 3.6 pixels, at size 10 by only 0.81.
        EXPECT_LE(std::abs(bucket - size), 0.5f + size * 0.031f)
            << size << ": half a pixel of rounding plus half a step";
        // A bucket has to be its own bucket, or asking again with a size already baked would lead
        // to yet another size.
        EXPECT_EQ(UiFontAtlas::BakeBucket(bucket), bucket) << size;
        buckets.insert(bucket);
    }
    EXPECT_LT(buckets.size(), 60u) << "big text shares sizes";
    // Sizes outside the range are clamped to its ends, 8 and 160.
    EXPECT_EQ(UiFontAtlas::BakeBucket(2.0f), 8.0f);
    EXPECT_EQ(UiFontAtlas::BakeBucket(900.0f), 160.0f);
}

TEST(UiFontAtlas, WantedSizesAreRasterisedAtThatSizeAndOnlyOnce) {
    ImFontAtlas atlas;
    UiFontAtlas fonts(atlas);
    if (!fonts.HasTrueTypeFaces()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    // Both 30.2 and 29.8 fall into bucket 30, so the second request finds its font already baked.
    fonts.Want(30.2f, false);
    EXPECT_TRUE(fonts.RebuildIfWanted());
    EXPECT_EQ(fonts.Pick(30.2f, false)->FontSize, 30.0f);
    fonts.Want(29.8f, false);
    EXPECT_FALSE(fonts.RebuildIfWanted()) << "same bucket, nothing to rebuild";

    // The weight is part of what is baked: size 30 exists in regular only, so the bold request
    // needs a rebuild of its own.
    fonts.Want(30.0f, true);
    EXPECT_TRUE(fonts.RebuildIfWanted());
    ImFont* regular = fonts.Pick(30, false);
    ImFont* bold = fonts.Pick(30, true);
    EXPECT_NE(regular, bold);
    EXPECT_GT(bold->CalcTextSizeA(30, FLT_MAX, 0, "WWWW").x, regular->CalcTextSizeA(30, FLT_MAX, 0, "WWWW").x)
        << "the bold face is DejaVu Sans Bold, wider than the regular";
    EXPECT_EQ(fonts.Pick(31, false)->FontSize, 30.0f) << "nearest baked size until the next rebuild";
}

TEST(UiFontAtlas, MissingFontFilesFallBackToImGuisOwnFont) {
    ImFontAtlas atlas;
    UiFontAtlas fonts(atlas, "/nonexistent/fonts");
    EXPECT_FALSE(fonts.HasTrueTypeFaces());
    fonts.Want(20, true);
    fonts.RebuildIfWanted();
    ImFont* font = fonts.Pick(20, true);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->FontSize, 20.0f);
    EXPECT_GT(font->CalcTextSizeA(20, FLT_MAX, 0, "$100").x, 0);
}

TEST(UiFontAtlas, SizesNotUsedLatelyAreDroppedOnceTheAtlasIsFull) {
    ImFontAtlas atlas;
    UiFontAtlas fonts(atlas);
    // A world-space label walking towards the camera wants a new size every few frames.
    for (int size = 10; size < 40; ++size) {
        fonts.Want(static_cast<float>(size), false);
        fonts.RebuildIfWanted();
        EXPECT_LE(fonts.BakedCount(), UiFontAtlas::MaxBakedFonts);
    }
    EXPECT_EQ(fonts.Pick(39, false)->FontSize, UiFontAtlas::BakeBucket(39));
    // Size 10 was wanted longest ago and has been dropped, so the pick has to settle for another
    // size that is still baked.
    EXPECT_NE(fonts.Pick(10, false)->FontSize, 10.0f);
}

TEST(UiFontAtlas, OutlinesAreTheGlyphsGrownByTheWidthWithTheSameAdvances) {
    ImFontAtlas atlas;
    UiFontAtlas fonts(atlas);
    if (!fonts.HasTrueTypeFaces()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    fonts.WantOutline(34, true, 3.5f);
    EXPECT_TRUE(fonts.RebuildIfWanted());
    ImFont* plain = fonts.Pick(34, true);
    ImFont* outlines = fonts.PickOutline(34, true, 3.5f);
    ASSERT_NE(outlines, nullptr);
    ASSERT_NE(plain, outlines);
    EXPECT_EQ(outlines->FontSize, plain->FontSize);
    // Unlike a plain pick, an outline pick does not settle for the nearest face: another width or
    // weight gives null, and the caller has to handle that.
    EXPECT_EQ(fonts.PickOutline(34, true, 6.0f), nullptr) << "another width is another face";
    EXPECT_EQ(fonts.PickOutline(34, false, 3.5f), nullptr);

    int width = 0, height = 0;
    unsigned char* pixels = nullptr;
    // The pixels belong to the atlas, one byte of coverage for each texel, in rows of the given
    // width.
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    // Texels of a glyph that are mostly covered.
    auto covered = [&](const ImFontGlyph& glyph) {
        int count = 0;
        // Glyph corners are stored as fractions of the texture, so they are scaled by its size to
        // get texels. With a height of 512, a V0 of 0.25 is row 128.
        for (int y = int(glyph.V0 * height); y < int(glyph.V1 * height); ++y)
            for (int x = int(glyph.U0 * width); x < int(glyph.U1 * width); ++x)
                count += pixels[y * width + x] > 128;
        return count;
    };
    for (ImWchar c : {ImWchar('$'), ImWchar('1'), ImWchar('K'), ImWchar('+')}) {
        const ImFontGlyph* glyph = plain->FindGlyphNoFallback(c);
        // This lookup gives null for a glyph the face lacks instead of a substitute, so a
        // character missing from the outline face cannot go unnoticed.
        const ImFontGlyph* outline = outlines->FindGlyphNoFallback(c);
        ASSERT_NE(outline, nullptr) << char(c);
        // Equal advances keep the two faces in step when the same string is laid out in both. Only
        // the box grows, by 3.5 pixels on each side, with half a pixel allowed for rounding.
        EXPECT_EQ(outline->AdvanceX, glyph->AdvanceX) << char(c);
        EXPECT_NEAR(outline->X0, glyph->X0 - 3.5f, 0.5f) << char(c);
        EXPECT_NEAR(outline->X1, glyph->X1 + 3.5f, 0.5f) << char(c);
        EXPECT_NEAR(outline->Y0, glyph->Y0 - 3.5f, 0.5f) << char(c);
        EXPECT_NEAR(outline->Y1, glyph->Y1 + 3.5f, 0.5f) << char(c);
        EXPECT_GT(covered(*outline), 2 * covered(*glyph))
            << char(c) << ": the outline covers the glyph and a rim";
    }
}

TEST(UiFontAtlas, OutlinesKeepTheirPlainFaceWhenTheAtlasIsFull) {
    ImFontAtlas atlas;
    UiFontAtlas fonts(atlas);
    if (!fonts.HasTrueTypeFaces()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    fonts.WantOutline(40, true, 4);
    fonts.RebuildIfWanted();
    // Brings in as many regular sizes as the atlas may hold, on top of the bold face and its
    // outline, so something has to be dropped. Only the outline is wanted again in each round; its
    // plain face has to stay without being asked for.
    for (int size = 10; size < 10 + UiFontAtlas::MaxBakedFonts; ++size) {
        fonts.WantOutline(40, true, 4);
        fonts.Want(static_cast<float>(size), false);
        fonts.RebuildIfWanted();
    }
    ASSERT_NE(fonts.PickOutline(40, true, 4), nullptr);
    EXPECT_EQ(fonts.Pick(40, true)->FontSize, UiFontAtlas::BakeBucket(40))
        << "the outlines are spread from it";
}

TEST(UiFontAtlas, DamagedOrMissingFacesNeverReachImGuiAndSayWhatStandsIn) {
    const std::string shipped = UiFontAtlas::DefaultFontDirectory;
    const std::string regular = FileContents(shipped + "/DejaVuSans.ttf");
    if (regular.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    struct Case {
        const char* what;
        std::string regular, bold;  // the files' bytes; "-" for no file
        bool trueType;
        const char* reason;
    };
    const Case cases[] = {
        {"both faces whole", regular, FileContents(shipped + "/DejaVuSans-Bold.ttf"), true, ""},
        {"no fonts at all", "-", "-", false, "DejaVuSans.ttf: cannot be read"},
        {"a regular face cut short", regular.substr(0, 20000), "-", false,
         "DejaVuSans.ttf: not a usable font (table 'GPOS' runs past the end of the file); the text is drawn "
         "in "
         "ImGui's own pixel font"},
        {"random bytes", std::string(5000, '\x5a'), "-", false, "not a usable font (not a TrueType font)"},
        {"a bold face cut short", regular, regular.substr(0, 300), true,
         "DejaVuSans-Bold.ttf: not a usable font (its table directory runs past the end of the file); bold "
         "text is drawn in the regular face"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = TestTempDir() + "/fonts";
        // Starts from an empty directory, because a missing font is expressed by writing no file,
        // and the whole bold face of the first case would otherwise still be there.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
        // before the atlas reads them. Binary mode keeps them unchanged.
        if (c.regular != "-") std::ofstream(dir + "/DejaVuSans.ttf", std::ios::binary) << c.regular;
        if (c.bold != "-") std::ofstream(dir + "/DejaVuSans-Bold.ttf", std::ios::binary) << c.bold;
        ImFontAtlas atlas;
        UiFontAtlas fonts(atlas, dir);
        EXPECT_EQ(fonts.HasTrueTypeFaces(), c.trueType);
        EXPECT_NE(fonts.FallbackReason().find(c.reason), std::string::npos) << fonts.FallbackReason();
        // Searching for an empty reason succeeds in any text, so this also checks that a reason is
        // given exactly when the case names one.
        EXPECT_EQ(fonts.FallbackReason().empty(), *c.reason == '\0');
        // Both weights are wanted in every case, so that a face that cannot be used has to be
        // replaced when the atlas is built, not only reported.
        fonts.Want(20, true);
        fonts.Want(20, false);
        EXPECT_TRUE(fonts.RebuildIfWanted());
        ASSERT_NE(fonts.Pick(20, true), nullptr);
        EXPECT_GT(fonts.Pick(20, true)->CalcTextSizeA(20, FLT_MAX, 0, "$100").x, 0);
    }
}
