/*
 * Runs one table of RGB and HSV pairs through both conversions, then tests the edges of the range
 * separately. Hue is a fraction of a full turn, so yellow is 1/6 and blue 4/6. A grey has no hue
 * or saturation of its own, and the table fixes both at 0.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/core/ColorHsv.h"

namespace {

struct HsvCase {
    glm::vec3 rgb;
    glm::vec3 hsv;
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

// The mixed row by hand: for (0.2, 0.4, 0.3) the largest channel is 0.4 and the spread 0.2, so
// saturation is 0.2 / 0.4 = 0.5 and hue is (2 + (0.3 - 0.2) / 0.2) / 6 = 5/12.
const HsvCase kCases[] = {
    {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 1.0f}},        {{1.0f, 1.0f, 0.0f}, {1.0f / 6.0f, 1.0f, 1.0f}},
    {{0.0f, 1.0f, 0.0f}, {2.0f / 6.0f, 1.0f, 1.0f}}, {{0.0f, 1.0f, 1.0f}, {3.0f / 6.0f, 1.0f, 1.0f}},
    {{0.0f, 0.0f, 1.0f}, {4.0f / 6.0f, 1.0f, 1.0f}}, {{1.0f, 0.0f, 1.0f}, {5.0f / 6.0f, 1.0f, 1.0f}},
    {{0.5f, 0.25f, 0.25f}, {0.0f, 0.5f, 0.5f}},      {{0.2f, 0.4f, 0.3f}, {5.0f / 12.0f, 0.5f, 0.4f}},
    {{0.3f, 0.3f, 0.3f}, {0.0f, 0.0f, 0.3f}},        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
};

}  // namespace

TEST(ColorHsv, ConvertsPrimariesSecondariesAndGreysByTheHexcone) {
    for (const HsvCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "rgb " << c.rgb.r << " " << c.rgb.g << " " << c.rgb.b);
        ExpectNear(engine::RgbToHsv(c.rgb), c.hsv);
        ExpectNear(engine::HsvToRgb(c.hsv), c.rgb);
    }
}

TEST(ColorHsv, HueStaysBelowOneForColoursJustShortOfRed) {
    // The raw hue here is a tiny negative number, and adding one full turn to it in float rounds
    // to exactly 1, which lies outside the range.
    const glm::vec3 hsv = engine::RgbToHsv({1.0f, 0.0f, 1e-9f});
    EXPECT_GE(hsv.x, 0.0f);
    EXPECT_LT(hsv.x, 1.0f);
}

TEST(ColorHsv, HueOfExactlyOneWrapsToRed) {
    ExpectNear(engine::HsvToRgb({1.0f, 1.0f, 1.0f}), {1.0f, 0.0f, 0.0f});
}

TEST(ColorHsv, ValuesAboveOneAreNotClamped) {
    ExpectNear(engine::HsvToRgb({2.0f / 6.0f, 0.5f, 2.0f}), {1.0f, 2.0f, 1.0f});
    ExpectNear(engine::RgbToHsv({1.0f, 2.0f, 1.0f}), {2.0f / 6.0f, 0.5f, 2.0f});
}
