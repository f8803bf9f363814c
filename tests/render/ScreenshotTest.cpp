/*
 * Writes frames as PNG files, mostly into the tests' temporary folder, and reads them back with
 * stb_image. The function bodies of stb_image are compiled into this translation unit, so no other
 * unit linked with it may define the implementation macro. WritePng reports through Error(), where
 * an empty text means success.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "HeadlessGl.h"
#include "engine/render/Screenshot.h"
#include "support/TestTempDir.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace engine {
namespace {

class ScreenshotTest : public HeadlessGlTest {};

TEST_F(ScreenshotTest, PngKeepsTheTopOfTheFrameOnTop) {
    RenderEnvironment environment = PlainEnvironment(glm::vec3(0.0f));
    environment.skyTop = {1, 0, 0};
    environment.skyBottom = {0, 0, 1};
    Image frame = Draw({}, environment);
    std::string path = (std::filesystem::path(TestTempDir()) / "screenshot-test.png").string();
    ASSERT_EQ(Screenshot::WritePng(frame, path).Error(), "");

    int width = 0, height = 0, channels = 0;
    unsigned char* png = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(width, FrameSize.x);
    EXPECT_EQ(height, FrameSize.y);
    auto pixel = [&](int x, int y) {
        // stb_image returns packed rows with the top one first, so a file written upside down
        // would swap the two sky colours checked below.
        const unsigned char* p = png + (y * width + x) * 4;
        return glm::u8vec4(p[0], p[1], p[2], p[3]);
    };
    EXPECT_TRUE(ColorNear(pixel(3, 0), environment.skyTop, 3));
    EXPECT_TRUE(ColorNear(pixel(3, height - 1), environment.skyBottom, 3));
    EXPECT_EQ(pixel(3, height - 1), frame.At(3, height - 1));
    EXPECT_EQ(pixel(3, 0).a, 255);
    stbi_image_free(png);
    std::filesystem::remove(path);
}

TEST_F(ScreenshotTest, PngGivesBackEveryPixelOfANoisyFrame) {
    // Noise defeats every filter and most of the compression: the whole deflate path is exercised.
    Image noisy{64, 48, std::vector<std::uint8_t>(64 * 48 * 4)};
    std::mt19937 random(7);
    for (std::uint8_t& byte : noisy.pixels) byte = static_cast<std::uint8_t>(random());
    std::string path = (std::filesystem::path(TestTempDir()) / "noisy.png").string();
    ASSERT_EQ(Screenshot::WritePng(noisy, path).Error(), "");
    int width = 0, height = 0, channels = 0;
    unsigned char* png = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(png, nullptr);
    // std::equal gets no end for the decoded buffer, so a smaller image would be read past its
    // end. Both sides must be 12,288 bytes.
    ASSERT_EQ(width * height * 4, static_cast<int>(noisy.pixels.size()));
    EXPECT_TRUE(std::equal(noisy.pixels.begin(), noisy.pixels.end(), png));
    stbi_image_free(png);
}

TEST_F(ScreenshotTest, WritingIntoAMissingFolderFails) {
    Image frame = Draw({}, PlainEnvironment(glm::vec3(0.5f)));
    EXPECT_NE(Screenshot::WritePng(frame, "/nonexistent-folder/shot.png").Error(), "");
    // An image without pixels is an error even though the folder exists.
    EXPECT_NE(
        Screenshot::WritePng(Image{}, (std::filesystem::path(TestTempDir()) / "empty.png").string()).Error(),
        "");
}

// Has the shape of POSIX write and fails on each call, setting errno, from which the expected
// message takes its text.
ssize_t DiskFull(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}

TEST_F(ScreenshotTest, AFullDiskIsAnErrorAndKeepsTheEarlierShot) {
    Image frame{4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 200)};
    std::string path = (std::filesystem::path(TestTempDir()) / "full-disk.png").string();
    ASSERT_EQ(Screenshot::WritePng(frame, path).Error(), "");
    const auto size = std::filesystem::file_size(path);
    // The second shot goes to the same path, so a writer that truncated the target before writing
    // would lose the first one. The unchanged size afterwards rules that out.
    EXPECT_EQ(Screenshot::WritePng(frame, path, DiskFull).Error(),
              path + ": cannot be written (No space left on device)");
    EXPECT_EQ(std::filesystem::file_size(path), size);
}

}  // namespace
}  // namespace engine
