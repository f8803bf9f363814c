#include <gtest/gtest.h>

#include "wheel/WheelWorld.h"

namespace {
class GondolaSwingTest : public WheelWorld {
protected:
    struct Extremes {
        float tilt = 0.0f;  // degrees from vertical, as drawn
        float pivotGap = 0.0f;  // world units between a gondola's pivot and its arm's joint
    };

    Extremes Run(FerrisWheelContainer& wheel, float seconds) {
        Extremes extremes;
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            RunFrames(1);
            for (const auto& gondola : wheel.GetAllGondolas()) {
                extremes.tilt = std::max(extremes.tilt, TiltDegrees(gondola->GetTransform()));
                extremes.pivotGap = std::max(extremes.pivotGap, PivotGap(*gondola));
            }
        }
        return extremes;
    }
};
}  // namespace

// At 36 degrees per second a radius-8 rim pulls with about a third of g: gondolas swing up when the
// wheel starts and then hang within 30 degrees of vertical, never going over.
TEST_F(GondolaSwingTest, GondolasHangBelowTheirArmsAndSettleWithoutEverFlipping) {
    FerrisWheelContainer& wheel = BuildWheel({.slots = 8, .radius = 8.0f, .rotationSpeed = 36.0f});
    for (int i = 0; i < 8; ++i) wheel.AddGondola(false);
    wheel.Object().AddComponent<WheelTurner>(wheel);

    const Extremes start = Run(wheel, 10.0f);
    const Extremes settled = Run(wheel, 20.0f);

    EXPECT_LT(start.tilt, 90.0f);
    EXPECT_LT(settled.tilt, 30.0f);
    EXPECT_LT(std::max(start.pivotGap, settled.pivotGap), 0.05f);
    for (const auto& gondola : wheel.GetAllGondolas()) {
        const glm::vec3 below =
            gondola->Rigidbody()->WorldCenterOfMass() - gondola->GetTransform().Position();
        EXPECT_LT(below.y, -1.0f) << "the weight hangs under the pivot";
    }
}

TEST_F(GondolaSwingTest, GondolasAddedWithTheirEffectWhileTheWheelTurnsSettleToo) {
    FerrisWheelContainer& wheel = BuildWheel({.slots = 8, .radius = 8.0f, .rotationSpeed = 12.0f});
    wheel.Object().AddComponent<WheelTurner>(wheel);
    float tilt = 0.0f;
    for (int i = 0; i < 8; ++i) {
        wheel.AddGondola(true);
        tilt = std::max(tilt, Run(wheel, 1.0f).tilt);
    }
    EXPECT_LT(tilt, 45.0f);
    EXPECT_LT(Run(wheel, 10.0f).tilt, 15.0f);
}
