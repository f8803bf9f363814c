/*
 * Encodes images in memory and decodes the result with stb_image, so the encoder is judged by an
 * independent decoder. Two builders supply the pixels, seeded noise and a smooth gradient, both
 * with four bytes per pixel. The other tests bound the size of a flat frame and pin down that an
 * image with too few pixels encodes to an empty string.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <random>
#include <string>

#include "engine/render/PngEncoder.h"

namespace engine {
namespace {

// One seed gives the same bytes on each run, because the output of std::mt19937 is fixed by the
// standard.
Image Noise(int width, int height, unsigned seed) {
    Image image{width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 4)};
    std::mt19937 random(seed);
    for (std::uint8_t& byte : image.pixels) byte = static_cast<std::uint8_t>(random());
    return image;
}

// A sky-like frame: a vertical gradient with a flat band, what the filter sees most.
Image Gradient(int width, int height) {
    Image image{width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &image.pixels[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(y);
            // At 97 by 64, row 31 still holds 200 throughout, while row 32 runs from 0 to 96 with
            // x.
            p[1] = static_cast<std::uint8_t>(y < height / 2 ? 200 : x);
            p[2] = 250;
            p[3] = 255;
        }
    return image;
}

TEST(PngEncoder, DecodesToEveryPixelItWasGiven) {
    struct Case {
        const char* what;
        Image image;
    } cases[] = {
        {"one pixel", Noise(1, 1, 1)},
        {"odd sizes", Noise(3, 5, 2)},
        {"gradient", Gradient(97, 64)},
        // Noise hardly compresses: the output runs over many IDAT chunks.
        {"a noisy frame the size of the game's", Noise(540, 960, 3)},
    };
    for (const Case& c : cases) {
        const std::string png = PngEncoder::Encode(c.image);
        ASSERT_FALSE(png.empty()) << c.what;
        int width = 0, height = 0, channels = 0;
        // Asking for 4 channels fixes the layout of the decoded buffer; channels still reports
        // what the PNG itself holds, so the check below proves that alpha was written.
        unsigned char* decoded =
            stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), static_cast<int>(png.size()),
                                  &width, &height, &channels, 4);
        ASSERT_NE(decoded, nullptr) << c.what << ": " << stbi_failure_reason();
        EXPECT_EQ(width, c.image.width) << c.what;
        EXPECT_EQ(height, c.image.height) << c.what;
        EXPECT_EQ(channels, 4) << c.what;
        EXPECT_TRUE(std::equal(c.image.pixels.begin(), c.image.pixels.end(), decoded)) << c.what;
        stbi_image_free(decoded);
    }
}

TEST(PngEncoder, AFlatFrameCompressesToAFewKilobytesOfItsTwoMegabytes) {
    Image flat{540, 960, std::vector<std::uint8_t>(540 * 960 * 4, 128)};
    // The frame is 2,073,600 bytes, so it must shrink more than 63 times.
    EXPECT_LT(PngEncoder::Encode(flat).size(), 32u * 1024);
}

TEST(PngEncoder, EmptyOrShortImagesGiveNothing) {
    EXPECT_TRUE(PngEncoder::Encode(Image{}).empty());
    // A 4 by 4 image needs 64 bytes; with 10 the encoder has to refuse instead of reading past the
    // end.
    EXPECT_TRUE(PngEncoder::Encode(Image{4, 4, std::vector<std::uint8_t>(10)}).empty());
}

}  // namespace
}  // namespace engine
