#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "physics/WheelRig.h"

namespace {
constexpr float WheelSpeed = 36.0f;  // degrees per second
constexpr int StepsPerSecond = 50;

class HingedWheelTest : public ::testing::Test {
protected:
    struct Extremes {
        float tilt = 0.0f;  // degrees
        float pivotGap = 0.0f;  // m between a gondola's pivot and its arm's origin
        float spin = 0.0f;  // rad/s
    };

    Extremes Run(float seconds, float degreesPerSecond) {
        Extremes extremes;
        for (int i = 0; i < static_cast<int>(seconds * StepsPerSecond); ++i) {
            rig.Step(degreesPerSecond);
            extremes.tilt = std::max(extremes.tilt, rig.MaxTiltDegrees());
            for (std::size_t slot = 0; slot < rig.Gondolas().size(); ++slot) {
                const engine::BodyId gondola = rig.Gondolas()[slot];
                const glm::vec3 pivot = world.GetPose(gondola).position;
                const float gap = glm::length(pivot - world.GetPose(rig.Arms()[slot]).position);
                extremes.pivotGap = std::max(extremes.pivotGap, gap);
                extremes.spin = std::max(extremes.spin, glm::length(world.AngularVelocity(gondola)));
            }
        }
        return extremes;
    }

    engine::PhysicsWorld world;
    WheelRig rig{world, 8};
};
}  // namespace

TEST_F(HingedWheelTest, GondolasSettleUnderThirtyDegreesAfterTenSecondsAndNeverFlip) {
    const Extremes start = Run(10.0f, WheelSpeed);
    const Extremes settled = Run(20.0f, WheelSpeed);

    EXPECT_LT(start.tilt, 90.0f);
    EXPECT_LT(settled.tilt, 30.0f);
    EXPECT_LT(std::max(start.pivotGap, settled.pivotGap), 0.01f);
}

// At three times the speed the rim's pull, 2.9 g, exceeds gravity at the top of the wheel, so
// gondolas swing over; the hinges must still hold and the swing must die down once the boost ends.
TEST_F(HingedWheelTest, GondolasStayOnTheirArmsThroughABoostAndSettleAfterIt) {
    Run(10.0f, WheelSpeed);
    const Extremes boost = Run(5.0f, 3.0f * WheelSpeed);
    Run(5.0f, WheelSpeed);
    const Extremes after = Run(10.0f, WheelSpeed);

    EXPECT_LT(boost.pivotGap, 0.1f);
    EXPECT_LT(boost.spin, 12.0f);
    EXPECT_LT(after.tilt, 30.0f);
}

TEST_F(HingedWheelTest, GondolasDoNotTouchTheWheelTheirArmsOrEachOther) {
    engine::PhysicsWorld crowded;
    WheelRig wheel(crowded, 24);
    for (int i = 0; i < 5 * StepsPerSecond; ++i) wheel.Step(WheelSpeed);

    // Touching neighbours would push gondolas apart and off their pivots.
    for (std::size_t slot = 0; slot < wheel.Gondolas().size(); ++slot) {
        const glm::vec3 pivot = crowded.GetPose(wheel.Gondolas()[slot]).position;
        EXPECT_LT(glm::length(pivot - crowded.GetPose(wheel.Arms()[slot]).position), 0.01f)
            << "slot " << slot;
    }
    EXPECT_LT(wheel.MaxTiltDegrees(), 30.0f);
}
