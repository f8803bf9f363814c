#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

using engine::Random;

namespace {
// The first point of the unit cube (or square) that lies in the ball, drawn x first, then y, then z.
std::vector<float> FirstPointInsideFromValues(Random& random, int axes) {
    for (;;) {
        std::vector<float> p;
        float lengthSquared = 0.0f;
        for (int axis = 0; axis < axes; ++axis) {
            p.push_back(random.Value() * 2.0f - 1.0f);
            lengthSquared += p.back() * p.back();
        }
        if (lengthSquared <= 1.0f) return p;
    }
}
}  // namespace

// A seed must give the same game whichever compiler built it, so the draws of one point happen in
// a fixed order rather than in whatever order a compiler evaluates a constructor's arguments.
TEST(Random, PointsInTheUnitCircleAndSphereDrawTheirAxesInOrder) {
    Random random;
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE(seed);
        random.Seed(seed);
        const std::vector<float> circle = FirstPointInsideFromValues(random, 2);
        const std::vector<float> sphere = FirstPointInsideFromValues(random, 3);
        random.Seed(seed);
        const glm::vec2 c = random.InsideUnitCircle();
        const glm::vec3 s = random.InsideUnitSphere();
        EXPECT_EQ(c.x, circle[0]);
        EXPECT_EQ(c.y, circle[1]);
        EXPECT_EQ(s.x, sphere[0]);
        EXPECT_EQ(s.y, sphere[1]);
        EXPECT_EQ(s.z, sphere[2]);
    }
}
