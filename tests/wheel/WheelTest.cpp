/*
 * Checks the two ways of turning a wheel, through the physics step or directly on the transform,
 * and how it is placed and sized. Physics turns are requested with MoveRotation and show up only
 * after RunFrames advances the loop, so those tests compare the state before and after a 0.02 s
 * frame.
 */
#include <gtest/gtest.h>

#include "wheel/WheelWorld.h"

namespace {
class WheelTest : public WheelWorld {
protected:
    // Without the render phase the wheel's transform shows its stepped pose, not an interpolated one.
    WheelTest() : wheel(*BuildWheel().Wheel()) { loop->SetRenderingEnabled(false); }

    // Angle between two orientations, degrees.
    static float DegreesBetween(glm::quat a, glm::quat b) {
        // The dot product is the cosine of half the angle, hence the doubling. abs treats q and -q
        // as one orientation, and clamp keeps rounding from pushing acos out of its domain into
        // NaN.
        return glm::degrees(2.0f * std::acos(std::clamp(std::abs(glm::dot(a, b)), 0.0f, 1.0f)));
    }

    Wheel& wheel;
};
}  // namespace

TEST_F(WheelTest, TurnsByPhysicsTo725And5DegreesEndAtOneOrientationButAngleStaysUnwrapped) {
    wheel.MoveRotation(5.0f, true);
    RunFrames(1, 0.02f);
    const glm::quat atFive = wheel.GetTransform().Rotation();
    EXPECT_NEAR(DegreesBetween(atFive, ZRotation(5)), 0.0f, 0.05f);

    // 725 is two full turns plus 5, so the pose must match the earlier one while Angle() keeps the
    // turns.
    wheel.MoveRotation(725.0f, true);
    EXPECT_EQ(wheel.Angle(), 725.0f);
    RunFrames(1, 0.02f);
    EXPECT_NEAR(DegreesBetween(wheel.GetTransform().Rotation(), atFive), 0.0f, 0.05f);
    const auto* body = wheel.Object().GetComponent<engine::RigidBody>();
    EXPECT_NEAR(DegreesBetween(physics.World().GetPose(body->Id()).rotation, atFive), 0.0f, 0.05f);
    EXPECT_EQ(wheel.Angle(), 725.0f);
}

TEST_F(WheelTest, TurnByPhysicsIsReachedOnlyThroughTheNextStep) {
    RunFrames(1, 0.02f);
    wheel.MoveRotation(30.0f, true);
    EXPECT_NEAR(DegreesBetween(wheel.GetTransform().Rotation(), ZRotation(0)), 0.0f, 1e-3f);
    RunFrames(1, 0.02f);
    EXPECT_NEAR(DegreesBetween(wheel.GetTransform().Rotation(), ZRotation(30)), 0.0f, 0.05f);
    const auto* body = wheel.Object().GetComponent<engine::RigidBody>();
    // 30 degrees in 0.02 s is 1500 degrees per second, about 26.18 rad/s.
    EXPECT_NEAR(body->AngularVelocity().z, glm::radians(30.0f) / 0.02f, 0.1f) << "a moving body";
}

TEST_F(WheelTest, TurnWithoutPhysicsSetsTheLocalRotationAtOnce) {
    wheel.MoveRotation(100.0f, false);
    EXPECT_EQ(wheel.Angle(), 100.0f);
    // No frame has run since the call.
    EXPECT_NEAR(DegreesBetween(wheel.GetTransform().LocalRotation(), ZRotation(100)), 0.0f, 1e-3f);
}

TEST_F(WheelTest, CenterAndRadiusPlaceAndScaleTheModel) {
    wheel.SetCenterAndRadius({1, 2, 3}, Wheel::OriginalRadius * 2.0f);
    EXPECT_EQ(wheel.GetTransform().Position(), glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(wheel.GetTransform().LocalScale().x, 2.0f);
    EXPECT_FLOAT_EQ(wheel.GetTransform().LocalScale().z, 2.0f);
}
