/*
 * Tests hinges on the physics world itself, through body and hinge handles and without scene
 * objects. A body is hung from a kinematic arm, given a starting pose or velocity, and stepped
 * while the largest gap, tilt or angle is recorded. An arm that moves gets its next pose before
 * each step. Cases driven by a table build a new world for each row, so nothing carries over
 * between rows. The rest covers lifetimes: what becomes of a hinge when either of its bodies goes,
 * and which calls stop on a handle that is no longer valid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "physics/PhysicsTestWorld.h"
#include "support/DeathTests.h"

using engine::BodyId;
using engine::HingeId;

namespace {
constexpr float Dt = engine::Time::FixedDeltaTime;

// Period of a small swing about Z, from three upward zero crossings of the angle; 0 if it never swings.
float MeasuredPeriod(PhysicsTestWorld& test, BodyId bob) {
    std::vector<float> crossings;
    float previous = test.ZAngleDegrees(bob);
    // The limit ends the search for a body that never swings; 2000 steps are 40 seconds.
    for (int step = 1; step <= 2000 && crossings.size() < 3; ++step) {
        test.Steps(1);
        const float angle = test.ZAngleDegrees(bob);
        // An angle of exactly 0 counts as crossed, and only once, since the next step then starts
        // from 0 and not from below it.
        if (previous < 0.0f && angle >= 0.0f) {
            // Places the crossing between two steps by a straight line, which is finer than one
            // Dt. With -1 degree at step 9 and 3 at step 10 it gives 10 - 3 / 4 = 9.25 steps. The
            // divisor is above zero because the signs differ.
            crossings.push_back((static_cast<float>(step) - angle / (angle - previous)) * Dt);
        }
        previous = angle;
    }
    // Three crossings in the same direction span two periods, hence the half.
    return crossings.size() == 3 ? (crossings[2] - crossings[0]) / 2.0f : 0.0f;
}

class PhysicsHingeTest : public ::testing::Test, public PhysicsTestWorld {
protected:
    // The arm is looked up through the hinge, so after a reconnect this measures against the new
    // body. The hinge has to be connected, and the origins meet only because both anchors are at
    // them.
    float PivotGap(const Pendulum& pendulum) const {
        const BodyId arm = world.ConnectedBody(pendulum.hinge);
        return glm::length(world.GetPose(pendulum.bob).position - world.GetPose(arm).position);
    }

    Pendulum HangBall(BodyId pivot, float swingDamping = 0.0f) {
        return Hang(pivot, {Sphere({0, -2, 0}, 0.5f)}, swingDamping);
    }
};

// Inertia is given per kilogram because the mass cancels out of the period, so the cases need not
// know what mass the body has.
struct PeriodCase {
    const char* name;
    std::vector<engine::ColliderDesc> colliders;
    float inertiaAboutPivotPerKg;  // m^2
    float pivotToCenter;  // m
};
}  // namespace

// A physical pendulum swings with period 2 pi sqrt(I / (m g d)): it shows both the centre of mass
// and the inertia that the colliders gave the body.
TEST_F(PhysicsHingeTest, SwingPeriodFollowsTheInertiaAndCenterOfMassOfTheColliders) {
    // The scale makes the radius 1 but leaves the centre 2 below the pivot, as the table's 0.4 * 1
    // + 4 and distance 2 expect.
    engine::ColliderDesc scaled = Sphere({0, -2, 0}, 0.5f);
    scaled.scale = glm::vec3(2.0f);
    // A solid ball has 0.4 r^2 about its own centre, plus the square of its distance to the pivot:
    // 0.4 * 0.25 + 1 = 1.1 for the small one. Two equal balls at 1 and 3 average (1 + 9) / 2 = 5,
    // with their common centre at 2.
    const std::vector<PeriodCase> cases = {
        {"small ball", {Sphere({0, -1, 0}, 0.5f)}, 0.4f * 0.25f + 1.0f, 1.0f},
        {"scaled ball", {scaled}, 0.4f * 1.0f + 4.0f, 2.0f},
        {"two balls", {Sphere({0, -1, 0}, 0.5f), Sphere({0, -3, 0}, 0.5f)}, 0.4f * 0.25f + 5.0f, 2.0f},
    };
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsTestWorld fresh;
        const Pendulum pendulum = fresh.Hang(fresh.Kinematic(), c.colliders);
        // Starting on the negative side makes the first crossing an upward one. The formula holds
        // for small swings, and at 5 degrees the true period is only about 0.05 percent longer,
        // far within the 1 percent allowed.
        fresh.world.SetPose(pendulum.bob, {{}, ZRotation(-5)});
        const float expected = 2.0f * std::numbers::pi_v<float> *
                               std::sqrt(c.inertiaAboutPivotPerKg / (9.81f * c.pivotToCenter));
        EXPECT_NEAR(MeasuredPeriod(fresh, pendulum.bob), expected, 0.01f * expected);
    }
}

TEST_F(PhysicsHingeTest, HingedBodyStaysOnTheAnchorOfAKinematicBodyMovingOnACircle) {
    const BodyId arm = Kinematic({0, 8, 0});
    const Pendulum pendulum = HangBall(arm);
    // The arm is still at rest here and starts at about 5 m/s in the first step, 36 degrees per
    // second at a radius of 8. Without this call the body would be jerked along.
    world.StartWithConnectedVelocity(pendulum.hinge);
    float gap = 0.0f;
    for (int step = 1; step <= 500; ++step) {
        // Worked out from the step number instead of added up, so rounding does not build up. The
        // 500 steps make one full turn.
        const glm::quat turn = ZRotation(36.0f * Dt * static_cast<float>(step));
        world.MoveKinematic(arm, {turn * glm::vec3(0, 8, 0), turn});
        Steps(1);
        gap = std::max(gap, PivotGap(pendulum));
    }
    EXPECT_LT(gap, 0.01f);
}

TEST_F(PhysicsHingeTest, HingeTurnsOnlyAboutItsAxis) {
    world.SetGravity({});
    const Pendulum pendulum = HangBall(Kinematic());
    // The hinge has to take away the X and Y parts and leave only turning about Z. With gravity
    // off, nothing else turns the body.
    world.SetAngularVelocity(pendulum.bob, {3, 2, 1});
    Steps(10);

    const glm::vec3 axis = world.GetPose(pendulum.bob).rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(axis.z, 1.0f, 1e-4f);
    EXPECT_NEAR(world.AngularVelocity(pendulum.bob).x, 0.0f, 1e-3f);
    EXPECT_NEAR(world.AngularVelocity(pendulum.bob).y, 0.0f, 1e-3f);
    // The bound is low because only the spin is set, not the matching motion of the ball's centre
    // 2 below the pivot. Pulling that centre along leaves about 0.1 / 4.1 of the 1 rad/s, some
    // 0.024.
    EXPECT_GT(std::abs(world.AngularVelocity(pendulum.bob).z), 0.01f);
}

TEST_F(PhysicsHingeTest, ReconnectedHingeFollowsTheNewBodyOnly) {
    const BodyId first = Kinematic();
    const BodyId second = Kinematic({5, 0, 0});
    const Pendulum pendulum = HangBall(first);
    Steps(5);

    // Moved to the second arm first, so the hinge connects without a gap to close.
    world.SetPose(pendulum.bob, {{5, 0, 0}, ZRotation(0)});
    world.SetConnectedBody(pendulum.hinge, second, {});
    for (int step = 1; step <= 50; ++step) {
        // The old arm keeps moving away. A leftover connection would pull the body after it and
        // show up in the gap or in the constraint count.
        world.MoveKinematic(first, {{0, 0.05f * static_cast<float>(step), 0}, ZRotation(0)});
        Steps(1);
    }

    EXPECT_EQ(world.ConnectedBody(pendulum.hinge), second);
    EXPECT_EQ(world.ConstraintCount(), 1u);
    EXPECT_LT(PivotGap(pendulum), 0.01f);
}

TEST_F(PhysicsHingeTest, ClearedHingeReleasesTheBodyToFall) {
    const Pendulum pendulum = HangBall(Kinematic());
    world.ClearConnectedBody(pendulum.hinge);
    const int steps = 25;
    Steps(steps);

    // Clearing removes the constraint but not the hinge, so the handle stays valid and can be
    // connected again.
    EXPECT_TRUE(world.IsValid(pendulum.hinge));
    EXPECT_TRUE(world.ConnectedBody(pendulum.hinge).IsNull());
    EXPECT_EQ(world.ConstraintCount(), 0u);
    // Each step changes the velocity before the position, so the fall after n steps is g * Dt^2 *
    // n * (n + 1) / 2. For 25 steps that is 1.275 m, where g * t^2 / 2 would give 1.226 and miss
    // the tolerance.
    EXPECT_NEAR(world.GetPose(pendulum.bob).position.y, -9.81f * Dt * Dt * steps * (steps + 1) / 2.0f, 1e-3f);
}

TEST_F(PhysicsHingeTest, DestroyingTheConnectedBodyLeavesTheHingeUnconnectedAndReconnectable) {
    const BodyId arm = Kinematic();
    const Pendulum pendulum = HangBall(arm);
    world.DestroyBody(arm);
    Steps(10);

    EXPECT_TRUE(world.IsValid(pendulum.hinge));
    EXPECT_TRUE(world.ConnectedBody(pendulum.hinge).IsNull());
    EXPECT_EQ(world.ConstraintCount(), 0u);
    EXPECT_LT(world.GetPose(pendulum.bob).position.y, -0.1f);

    // The body has fallen by now, so the new arm is made where it is, not where the old one was.
    const BodyId next = Kinematic(world.GetPose(pendulum.bob).position);
    world.SetConnectedBody(pendulum.hinge, next, {});
    EXPECT_EQ(world.ConstraintCount(), 1u);
}

TEST_F(PhysicsHingeTest, DestroyingTheHingedBodyDestroysItsHinge) {
    const BodyId arm = Kinematic();
    const Pendulum pendulum = HangBall(arm);
    // A hinge lives as long as the body it was made for. Losing the connected body only
    // disconnects it, but losing this one ends it.
    world.DestroyBody(pendulum.bob);
    Steps(1);

    EXPECT_FALSE(world.IsValid(pendulum.hinge));
    EXPECT_EQ(world.HingeCount(), 0u);
    EXPECT_EQ(world.ConstraintCount(), 0u);
    EXPECT_TRUE(world.IsValid(arm));
    world.DestroyHinge(pendulum.hinge);  // a gone hinge is ignored
    EXPECT_EQ(world.HingeCount(), 0u);
}

TEST_F(PhysicsHingeTest, HingeKeepsItsAnchorWhenAColliderMovesTheCenterOfMass) {
    const BodyId arm = Kinematic({0, 8, 0});
    const Pendulum pendulum = Hang(arm, {Box({0, -1, 0}, {0.8f, 1, 0.5f}), Sphere({0, -2.5f, 0}, 0.5f)});
    world.StartWithConnectedVelocity(pendulum.hinge);
    float gap = 0.0f;
    for (int step = 1; step <= 300; ++step) {
        if (step == 100) {
            engine::ColliderDesc weight = Sphere({0, -4, 0}, 0.5f);
            weight.scale = glm::vec3(1.5f);
            // Replaces the lower ball with a bigger one further down while the arm is turning,
            // which shifts the centre of mass. The anchor is meant relative to the body's origin,
            // so it must stay put; tied to the old centre of mass it would open a gap.
            world.SetCollider(pendulum.bob, 1, weight);
        }
        const glm::quat turn = ZRotation(36.0f * Dt * static_cast<float>(step));
        world.MoveKinematic(arm, {turn * glm::vec3(0, 8, 0), turn});
        Steps(1);
        gap = std::max(gap, PivotGap(pendulum));
    }

    EXPECT_LT(gap, 0.01f);
    EXPECT_EQ(world.ConstraintCount(), 1u);
}

// The bounds are for the largest angle reached to either side, in degrees. No limits means the
// hinge turns freely.
struct LimitCase {
    const char* name;
    std::optional<engine::HingeLimits> limits;
    float minSwing;
    float maxSwing;
};

TEST_F(PhysicsHingeTest, LimitsStopTheSwing) {
    const std::vector<LimitCase> cases = {
        {"free", std::nullopt, 60.0f, 180.0f},
        {"limited to 20 degrees", engine::HingeLimits{-20.0f, 20.0f}, 15.0f, 23.0f},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsTestWorld fresh;
        engine::BodyDesc desc;
        desc.angularDamping = 0.0f;
        desc.colliders = {Sphere({0, -2, 0}, 0.5f)};
        const BodyId bob = fresh.world.CreateBody(desc);
        fresh.world.CreateHinge({.body = bob, .connectedBody = fresh.Kinematic(), .limits = c.limits});
        fresh.world.SetAngularVelocity(bob, {0, 0, 3});
        // Matches the spin: 3 rad/s at 2 m from the pivot is 6 m/s. With the spin alone the hinge
        // would use up most of it. Undamped, this start carries a free body to about 87 degrees,
        // well past both the 60 asked for and the 20 degree limit.
        fresh.world.SetLinearVelocity(bob, {6, 0, 0});
        float swing = 0.0f;
        for (int i = 0; i < 150; ++i) {
            fresh.Steps(1);
            swing = std::max(swing, std::abs(fresh.ZAngleDegrees(bob)));
        }
        EXPECT_GT(swing, c.minSwing);
        EXPECT_LT(swing, c.maxSwing);
    }
}

// The tilt range tells whether the body was jerked: at rest it lags behind the arm and swings,
// with the arm's velocity it hardly tilts.
struct KickCase {
    const char* name;
    bool startWithConnectedVelocity;
    float minTilt;
    float maxTilt;
};

// The arm starts moving at 5 m/s in the same step as the body is hung on it.
TEST_F(PhysicsHingeTest, StartingWithTheConnectedVelocitySparesTheFirstStepKick) {
    const std::vector<KickCase> cases = {
        {"hung at rest", false, 10.0f, 180.0f},
        {"started with the arm's velocity", true, 0.0f, 0.5f},
    };
    for (const KickCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsTestWorld fresh;
        const BodyId arm = fresh.Kinematic();
        const Pendulum pendulum =
            fresh.Hang(arm, {Box({0, -1, 0}, {0.8f, 1, 0.5f}), Sphere({0, -2.5f, 0}, 0.5f)});
        if (c.startWithConnectedVelocity) fresh.world.StartWithConnectedVelocity(pendulum.hinge);
        float tilt = 0.0f;
        for (int step = 1; step <= 100; ++step) {
            // The arm goes 0.1 m per step from the very first one, with no run-up, which is what
            // makes the kick.
            fresh.world.MoveKinematic(arm, {{5.0f * Dt * static_cast<float>(step), 0, 0}, ZRotation(0)});
            fresh.Steps(1);
            tilt = std::max(tilt, fresh.TiltDegrees(pendulum.bob));
        }
        // Not strictly greater, since a body that never tilts at all gives 0, which is also the
        // second case's minimum.
        EXPECT_GE(tilt, c.minTilt);
        EXPECT_LT(tilt, c.maxTilt);
    }
}

// Each row uses one kind of damping and sets the other to 0, so the result belongs to that kind
// alone.
struct DampingCase {
    const char* name;
    float angularDamping;
    float swingDamping;
    float minTiltLater;
    float maxTiltLater;
};

// Released at 30 degrees; the tilt is measured between 5 and 7 seconds later.
TEST_F(PhysicsHingeTest, SwingDampingSettlesASwingThatAngularDampingBarelyTouches) {
    const std::vector<DampingCase> cases = {
        {"angular damping only", 0.5f, 0.0f, 15.0f, 30.5f},
        {"swing damping", 0.0f, 0.5f, 0.0f, 8.0f},
    };
    for (const DampingCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsTestWorld fresh;
        const Pendulum pendulum = fresh.Hang(fresh.Kinematic(), {Sphere({0, -2, 0}, 0.5f)}, c.swingDamping);
        fresh.world.SetDamping(pendulum.bob, 0.0f, c.angularDamping);
        fresh.world.SetPose(pendulum.bob, {{}, ZRotation(30)});
        // Five seconds pass unmeasured. The largest tilt is then taken over two more seconds, long
        // enough to catch a swing at its far point and not just on its way through the middle.
        fresh.Steps(250);
        float tilt = 0.0f;
        for (int i = 0; i < 100; ++i) {
            fresh.Steps(1);
            tilt = std::max(tilt, fresh.TiltDegrees(pendulum.bob));
        }
        EXPECT_GE(tilt, c.minTiltLater);
        EXPECT_LT(tilt, c.maxTiltLater);
    }
}

TEST_F(PhysicsHingeTest, SwingDampingDoesNotDragAHangingBodyRoundWithATurningArm) {
    const BodyId arm = Kinematic();
    const Pendulum pendulum = HangBall(arm, 1.0f);
    float tilt = 0.0f;
    for (int step = 1; step <= 250; ++step) {
        // The arm turns 450 degrees in the five seconds. Damping measured against the arm would
        // carry the body round with it, so this holds only if the body's own swing is what gets
        // damped.
        world.MoveKinematic(arm, {{}, ZRotation(90.0f * Dt * static_cast<float>(step))});
        Steps(1);
        tilt = std::max(tilt, TiltDegrees(pendulum.bob));
    }
    EXPECT_LT(tilt, 0.5f);
}

struct AngleCase {
    const char* name;
    glm::vec3 axis;
    float expectedDegrees;
};

TEST_F(PhysicsHingeTest, HingeAngleIsTheBodysTurnAboutTheAxisSinceItWasConnected) {
    const std::vector<AngleCase> cases = {
        {"about Z", {0, 0, 1}, 10.0f},
        {"about minus Z", {0, 0, -1}, -10.0f},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsTestWorld fresh;
        fresh.world.SetGravity({});
        const BodyId arm = fresh.Kinematic();
        fresh.world.SetPose(arm, {{}, ZRotation(30)});
        engine::BodyDesc desc;
        // Body and arm both stand at 30 degrees when the hinge is made, and that pose counts as
        // angle 0. Turning the body to 40 then reads 10, not 40, and -10 about the reversed axis.
        desc.pose.rotation = ZRotation(30);
        desc.colliders = {Sphere({0, -2, 0}, 0.5f)};
        const BodyId bob = fresh.world.CreateBody(desc);
        const HingeId hinge = fresh.world.CreateHinge({.body = bob, .connectedBody = arm, .axis = c.axis});
        EXPECT_NEAR(fresh.world.HingeAngleDegrees(hinge), 0.0f, 1e-3f);

        fresh.world.SetPose(bob, {{}, ZRotation(40)});
        EXPECT_NEAR(fresh.world.HingeAngleDegrees(hinge), c.expectedDegrees, 1e-2f);
    }
}

using PhysicsHingeDeathTest = PhysicsHingeTest;

TEST_F(PhysicsHingeDeathTest, HingesToThemselvesOrToGoneBodiesAndCallsOnGoneHingesStopAtTheCall) {
    SKIP_UNLESS_PRECONDITIONS_STOP();
    const BodyId arm = Kinematic();
    const Pendulum pendulum = HangBall(arm);
    const BodyId gone = Kinematic();
    world.DestroyBody(gone);
    // Makes another body after the one behind gone was destroyed, so the old handle must be
    // refused even if its place has been taken again.
    const Pendulum destroyed = HangBall(arm);
    world.DestroyHinge(destroyed.hinge);

    EXPECT_DEATH_IF_SUPPORTED(world.CreateHinge({.body = pendulum.bob, .connectedBody = pendulum.bob}),
                              "cannot connect a body to itself");
    EXPECT_DEATH_IF_SUPPORTED(world.CreateHinge({.body = pendulum.bob, .connectedBody = gone}),
                              "stale or null handle");
    EXPECT_DEATH_IF_SUPPORTED(world.SetConnectedBody(pendulum.hinge, gone, {}), "stale or null handle");
    EXPECT_DEATH_IF_SUPPORTED(world.ConnectedBody(destroyed.hinge), "stale or null handle");
    // Each call above stopped only a child process. Here the second pendulum's hinge was destroyed
    // before them, which leaves the first one, still on its arm.
    EXPECT_EQ(world.HingeCount(), 1u) << "the parent process is untouched";
    EXPECT_EQ(world.ConnectedBody(pendulum.hinge), arm);
}
