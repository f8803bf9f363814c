/*
 * Steps a small physics scene and checks that a rigid body and its scene object stay in agreement.
 * Poses travel both ways: a change made to an object reaches the body in the world, and the step
 * writes a dynamic body's new pose back to the object. Tests build objects through the fixture's
 * helpers, advance them with Steps, and compare the transform with the pose the world holds under
 * the body's id. Kinematic, interpolated, inactive and teleported bodies are covered, and the last
 * test runs on a plain TestWorld with no physics system.
 */
#include <gtest/gtest.h>

#include "physics/PhysicsSceneWorld.h"

using engine::RigidBody;
using engine::SceneObject;

namespace {
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class RigidBodyTest : public PhysicsSceneWorld {};
}  // namespace

TEST_F(RigidBodyTest, BodyIsMadeWhenItsObjectWakesAndGoesWithIt) {
    SceneObject& sleeping = Make("sleeping");
    sleeping.SetActive(false);
    RigidBody& later = Body(sleeping);
    SceneObject& ball = Make("ball");
    RigidBody& body = Body(ball);
    EXPECT_TRUE(body.HasBody());
    EXPECT_FALSE(later.HasBody()) << "not woken while inactive";
    EXPECT_EQ(World().BodyCount(), 1u);

    sleeping.SetActive(true);
    EXPECT_TRUE(later.HasBody());
    // The id is copied out because `body` must not be touched once its object is destroyed.
    const engine::BodyId id = body.Id();
    scene->Destroy(ball);
    Steps(1);
    EXPECT_FALSE(World().IsValid(id));
    // Still one: the ball's body went and the woken object's body came.
    EXPECT_EQ(World().BodyCount(), 1u);
}

TEST_F(RigidBodyTest, DynamicBodyFallsAndWritesItsPoseToItsObjectAfterEveryStep) {
    SceneObject& parent = Make("parent");
    parent.GetTransform().SetPosition({5, 0, 0});
    SceneObject& ball = Make("ball", &parent);
    ball.GetTransform().SetLocalPosition({0, 10, 0});
    RigidBody& body = Body(ball);
    Sphere(ball, {}, 0.5f);

    for (int i = 0; i < 3; ++i) {
        Steps(1);
        ExpectNear(ball.GetTransform().Position(), World().GetPose(body.Id()).position, 1e-5f);
    }
    // With the three steps above this makes the 50 of the formula, a fall of about 5.003, so the
    // ball ends near y = 4.997.
    Steps(47);
    // Semi-implicit Euler over 50 steps of 0.02 s: g * dt^2 * n (n + 1) / 2.
    EXPECT_NEAR(ball.GetTransform().Position().y, 10.0f - 9.81f * 0.0004f * 50 * 51 / 2, 1e-3f);
    // The parent stands at x = 5, so a world position stored as a local one would read 5 here.
    EXPECT_NEAR(ball.GetTransform().LocalPosition().x, 0.0f, 1e-5f) << "written in its parent's space";
}

// The child's world values were read before each step, so each pose the body writes must reach them.
TEST_F(RigidBodyTest, ChildOfASwingingBodyFollowsEveryPoseTheStepWrites) {
    SceneObject& pivot = Make("pivot");
    pivot.GetTransform().SetPosition({0, 5, 0});
    SceneObject& bob = Bob(Kinematic(pivot));
    // Starting 40 degrees off the vertical gives gravity something to swing, so the poses differ
    // from step to step.
    bob.GetTransform().SetRotation(ZRotation(40));
    SceneObject& lamp = Make("lamp", &bob);
    lamp.GetTransform().SetLocalPosition({0, -2, 0.5f});
    lamp.GetTransform().SetLocalRotation(ZRotation(-15));
    for (int i = 0; i < 20; ++i) {
        (void)lamp.GetTransform().Position();
        (void)lamp.GetTransform().Rotation();
        Steps(1);
        const engine::Pose written = World().GetPose(bob.GetComponent<RigidBody>()->Id());
        // The expected values are built from the body's pose and the lamp's local offset, not from
        // the bob's transform, so a stale cached value in either object shows up.
        ExpectNear(lamp.GetTransform().Position(),
                   written.position + written.rotation * glm::vec3(0, -2, 0.5f), 1e-4f);
        ExpectNear(lamp.GetTransform().Up(), written.rotation * ZRotation(-15) * glm::vec3(0, 1, 0), 1e-4f);
    }
    EXPECT_GT(TiltDegrees(bob.GetTransform()), 1.0f) << "it did swing";
}

TEST_F(RigidBodyTest, MovingADynamicBodysObjectTeleportsTheBodyKeepingItsVelocity) {
    SceneObject& ball = Make("ball");
    RigidBody& body = Body(ball);
    Steps(10);
    const float fallSpeed = body.Velocity().y;
    ball.GetTransform().SetPosition({3, 20, 0});
    Steps(1);
    EXPECT_NEAR(ball.GetTransform().Position().x, 3.0f, 1e-5f);
    // Gravity is added to the kept speed before the move. After ten steps that speed is about
    // -1.96, so this step moves the ball down by about 0.043 from y = 20.
    EXPECT_NEAR(ball.GetTransform().Position().y, 20.0f + (fallSpeed - 9.81f * Step) * Step, 1e-4f);
}

TEST_F(RigidBodyTest, KinematicBodyFollowsItsObjectAsAMovingBody) {
    SceneObject& platform = Make("platform");
    RigidBody& body = Kinematic(platform);
    // This step comes before the move because a body that has not been stepped yet is placed at
    // its object without gaining velocity, as the next test shows.
    Steps(1);
    platform.GetTransform().SetPosition({1, 0, 0});
    Steps(1);
    ExpectNear(World().GetPose(body.Id()).position, {1, 0, 0});
    // One unit in one step of 0.02 s is 50 units per second.
    ExpectNear(body.Velocity(), {1 / Step, 0, 0}, 1e-2f);
    // The object has not moved since, so the velocity must drop back to zero instead of lasting
    // from the step before.
    Steps(1);
    ExpectNear(body.Velocity(), {0, 0, 0});
}

TEST_F(RigidBodyTest, KinematicBodyMadeSinceTheLastStepAppearsWhereItsObjectWasPut) {
    SceneObject& platform = Make("platform");
    RigidBody& body = Kinematic(platform);
    platform.GetTransform().SetPosition({4, 0, 0});
    Steps(1);
    ExpectNear(World().GetPose(body.Id()).position, {4, 0, 0});
    // Had the body been swept from the origin, it would report 4 / 0.02 = 200 units per second.
    ExpectNear(body.Velocity(), {0, 0, 0});
}

TEST_F(RigidBodyTest, MoveRotationTurnsAKinematicBodyInTheNextStepAndItsChildrenWithIt) {
    SceneObject& wheel = Make("wheel");
    RigidBody& body = Kinematic(wheel);
    SceneObject& arm = Make("arm", &wheel);
    arm.GetTransform().SetLocalPosition({0, 8, 0});
    RigidBody& armBody = Kinematic(arm);
    // Gets both new bodies past their first step, so that the turn below is a movement and not a
    // first placement.
    Steps(1);

    body.MoveRotation(ZRotation(90));
    EXPECT_NEAR(TiltDegrees(wheel.GetTransform()), 0.0f, 1e-3f) << "not before the step";
    Steps(1);
    EXPECT_NEAR(TiltDegrees(wheel.GetTransform()), 90.0f, 1e-3f);
    // A quarter turn about Z takes the arm's offset (0, 8, 0) to (-8, 0, 0).
    ExpectNear(World().GetPose(armBody.Id()).position, {-8, 0, 0});
    EXPECT_NEAR(glm::length(body.AngularVelocity()), glm::radians(90.0f) / Step, 1e-2f);
    // The straight line between the two places is about 11.3 long, which in one step gives some
    // 566 units per second; a jump would leave the velocity at zero.
    EXPECT_GT(glm::length(armBody.Velocity()), 100.0f) << "the arm moved through the step, not jumped";
}

TEST_F(RigidBodyTest, InterpolatedBodyIsDrawnBetweenItsLastTwoStepsAndStepsFromItsTruePose) {
    SceneObject& ball = Make("ball");
    ball.GetTransform().SetPosition({0, 10, 0});
    RigidBody& body = Body(ball, {.interpolate = true});
    Steps(5);
    // A fraction of 0 gives the pose of the step before the last, and GetPose gives the latest
    // one.
    const engine::Pose before = World().InterpolatedPose(body.Id(), 0.0f);
    const engine::Pose after = World().GetPose(body.Id());
    // Without a real gap between the two poses, the interpolation checks below would hold whatever
    // was drawn.
    ASSERT_GT(before.position.y - after.position.y, 1e-3f);

    physics.Render(0.25f);
    EXPECT_NEAR(ball.GetTransform().Position().y, glm::mix(before.position.y, after.position.y, 0.25f),
                1e-5f);
    // The velocity below is read after this step, so it already includes the step's gravity and is
    // the speed the ball moved by.
    physics.FixedStep(Step);
    // A step from the drawn pose would lose three quarters of a step's fall.
    const float expected = after.position.y + (body.Velocity().y) * Step;
    EXPECT_NEAR(ball.GetTransform().Position().y, expected, 1e-4f);
}

TEST_F(RigidBodyTest, ObjectMovedAfterAStepIsDrawnWhereItWasPutNotInterpolated) {
    SceneObject& ball = Make("ball");
    RigidBody& body = Body(ball, {.interpolate = true});
    Steps(5);
    ball.GetTransform().SetPosition({7, 0, 0});
    physics.Render(0.5f);
    ExpectNear(ball.GetTransform().Position(), {7, 0, 0});
    // No step has run since the move, so the body must have reached the new place by the end of
    // the render.
    ExpectNear(World().GetPose(body.Id()).position, {7, 0, 0});
}

TEST_F(RigidBodyTest, InactiveObjectsBodyIsFrozenUntilItIsActiveAgain) {
    SceneObject& ball = Make("ball");
    RigidBody& body = Body(ball);
    Steps(1);
    ball.SetActive(false);
    Steps(20);
    // One step falls about 0.004, while 21 steps would fall about 0.9, so this bound tells a
    // frozen body from a falling one.
    EXPECT_GT(World().GetPose(body.Id()).position.y, -0.01f);
    ball.SetActive(true);
    Steps(1);
    EXPECT_LT(World().GetPose(body.Id()).position.y, -0.001f);
}

TEST_F(RigidBodyTest, VelocityChangeAtTheCenterOfMassMovesWithoutSpinning) {
    SceneObject& ball = Make("ball");
    // The sphere's offset puts the centre of mass two units below the object's origin, which keeps
    // the two points apart in the checks below.
    Sphere(ball, {0, -2, 0}, 0.5f);
    RigidBody& body = Body(ball);
    ExpectNear(body.WorldCenterOfMass(), {0, -2, 0});
    body.AddVelocityChangeAtPoint({3, 0, 0}, body.WorldCenterOfMass());
    ExpectNear(body.Velocity(), {3, 0, 0});
    ExpectNear(body.AngularVelocity(), {0, 0, 0});
    // The origin is two units above the centre of mass, so a push along Z there has a lever arm
    // and turns the body about X.
    body.AddVelocityChangeAtPoint({0, 0, 1}, {0, 0, 0});
    EXPECT_GT(glm::length(body.AngularVelocity()), 0.1f);
}

using NoPhysicsSystem = TestWorld;

TEST_F(NoPhysicsSystem, RigidBodyWithoutAPhysicsSystemHasNoBodyAndLeavesItsObjectAlone) {
    SceneObject& ball = Make("ball");
    RigidBody& body = ball.AddComponent<RigidBody>();
    // There is no body to take this change, so it must be dropped without harm; the velocity read
    // at the end is zero.
    body.AddVelocityChangeAtPoint({1, 0, 0}, {});
    RunFrames(10, 0.02f);
    EXPECT_FALSE(body.HasBody());
    EXPECT_EQ(body.World(), nullptr);
    ExpectNear(ball.GetTransform().Position(), {0, 0, 0});
    ExpectNear(body.Velocity(), {0, 0, 0});
}
