/*
 * Checks how a physics world places, moves, filters and destroys bodies, by building small bodies,
 * running fixed steps and comparing the results with values worked out by hand. The fixture gives
 * a test its own world and the helpers that fill it; tests that loop over independent simulations
 * build a fresh world per case. A pose names the body's origin, while lever arms are measured from
 * its centre of mass, so several bodies carry colliders off the origin to tell the two apart.
 * Kinematic moves are requested first and happen in the next step, whereas setting a pose acts at
 * once.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <stdexcept>

#include "engine/core/Assert.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "physics/PhysicsTestWorld.h"
#include "support/DeathTests.h"

using engine::BodyId;
using engine::ColliderDesc;
using engine::Pose;

namespace {
constexpr float Dt = engine::Time::FixedDeltaTime;

// The tolerance applies to x, y and z separately, not to the distance between the points.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same orientation, whichever of the two quaternions for it each one is.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected) {
    // The dot product is the cosine of half the angle between the rotations, so q and -q both give
    // 1 after abs. A tolerance of 1e-5 there lets through a difference of about half a degree.
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f);
}

// Used as a collider's weight: radius 1 gives about 4.189 and radius 0.5 about 0.524, an eighth of
// it.
float SphereVolume(float radius) {
    return 4.0f / 3.0f * std::numbers::pi_v<float> * radius * radius * radius;
}

// GoogleTest builds a new fixture per test, so bodies, gravity changes and handles don't carry
// over from one test to the next.
class PhysicsWorldTest : public ::testing::Test, public PhysicsTestWorld {};
}  // namespace

// The expected centre is in world space, which equals body space here because the bodies are
// created at the origin without rotation.
struct CenterOfMassCase {
    const char* name;
    std::vector<ColliderDesc> colliders;
    glm::vec3 expected;
};

TEST_F(PhysicsWorldTest, CenterOfMassIsTheVolumeWeightedMeanOfTheColliders) {
    ColliderDesc scaledSphere = Sphere({0, -3, 0}, 0.5f);
    // Radius 0.5 scaled by 2 must weigh as a sphere of radius 1, about 4.189, which pulls the
    // centre to about y -2.42. Ignoring the scale would leave it near -1.03.
    scaledSphere.scale = glm::vec3(2.0f);
    const float cabin = 1.0f;
    const float weight = SphereVolume(0.5f);
    const std::vector<CenterOfMassCase> cases = {
        {"one sphere off the origin", {Sphere({0, -2, 0}, 0.5f)}, {0, -2, 0}},
        {"big and small sphere",
         {Sphere({2, 0, 0}, 1.0f), Sphere({-2, 0, 0}, 0.5f)},
         {(2.0f * 1.0f - 2.0f * 0.125f) / 1.125f, 0, 0}},
        {"cabin and weight",
         {Box({0, -1, 0}, glm::vec3(1.0f)), Sphere({0, -2.5f, 0}, 0.5f)},
         {0, (-1.0f * cabin - 2.5f * weight) / (cabin + weight), 0}},
        {"scale counts",
         {Box({}, glm::vec3(1.0f)), scaledSphere},
         {0, -3.0f * SphereVolume(1.0f) / (1.0f + SphereVolume(1.0f)), 0}},
    };
    for (const CenterOfMassCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(world.WorldCenterOfMass(Dynamic(c.colliders)), c.expected, 1e-4f);
    }
}

// With no volume to weigh, the centre falls back to the body's origin. The body must still have
// mass, as the fall under gravity shows.
TEST_F(PhysicsWorldTest, BodyWithoutCollidersHasItsMassAtItsOrigin) {
    const BodyId body = Dynamic({}, {0, 5, 0});
    ExpectNear(world.WorldCenterOfMass(body), {0, 5, 0}, 1e-6f);
    Steps(10);
    EXPECT_LT(world.GetPose(body).position.y, 5.0f);
}

TEST_F(PhysicsWorldTest, CenterOfMassTurnsAndMovesWithThePose) {
    engine::BodyDesc desc;
    desc.pose = {{1, 2, 3}, ZRotation(90)};
    desc.colliders = {Sphere({0, -2, 0}, 0.5f)};
    const BodyId body = world.CreateBody(desc);

    ExpectNear(world.GetPose(body).position, {1, 2, 3}, 1e-5f);
    ExpectSameRotation(world.GetPose(body).rotation, ZRotation(90));
    // The local centre (0, -2, 0) turned by 90 degrees about Z becomes (2, 0, 0), and adding the
    // position (1, 2, 3) gives (3, 2, 3).
    ExpectNear(world.WorldCenterOfMass(body), {3, 2, 3}, 1e-5f);
}

TEST_F(PhysicsWorldTest, MovingAColliderMovesTheCenterOfMassButNotTheOrigin) {
    world.SetGravity({});
    const BodyId body = Dynamic({Box({}, glm::vec3(0.5f)), Sphere({0, -1, 0}, 0.5f)}, {4, 5, 0});
    world.SetAngularVelocity(body, {0, 0, 1});
    const glm::vec3 probe{4, 3, 0};
    // Read before the collider changes. The centre of mass then shifts, so the velocity stored for
    // the centre has to be adjusted if a fixed world point is to keep the same velocity.
    const glm::vec3 probeVelocity = world.PointVelocity(body, probe);

    world.SetCollider(body, 1, Sphere({0, -3, 0}, 0.5f));

    ExpectNear(world.GetPose(body).position, {4, 5, 0}, 1e-5f);
    const float box = 0.125f;
    const float sphere = SphereVolume(0.5f);
    // The sphere outweighs the box, about 0.524 to 0.125, so the centre ends about 2.42 below the
    // origin.
    ExpectNear(world.WorldCenterOfMass(body), {4, 5 - 3.0f * sphere / (box + sphere), 0}, 1e-4f);
    // The material keeps moving as it did; only its description changed.
    ExpectNear(world.PointVelocity(body, probe), probeVelocity, 1e-5f);
    EXPECT_EQ(world.Colliders(body)[1].position, glm::vec3(0, -3, 0));
}

struct VelocityChangeCase {
    const char* name;
    float mass;
    glm::vec3 offsetFromCenter;
    glm::vec3 deltaV;
    glm::vec3 expectedSpin;
};

// The expected spin is the cross product of the offset and the velocity change, with neither mass
// nor inertia in it: (0, 1, 0) x (2, 0, 0) = (0, 0, -2). The linear velocity gains the full change
// wherever the point lies.
TEST_F(PhysicsWorldTest, VelocityChangeAtAPointIgnoresMassAndSpinsOnlyByItsLeverArm) {
    world.SetGravity({});
    const std::vector<VelocityChangeCase> cases = {
        {"at the centre", 1.0f, {}, {3, 0, 0}, {}},
        {"at the centre of a heavy body", 50.0f, {}, {0, 2, 1}, {}},
        {"above the centre", 1.0f, {0, 1, 0}, {2, 0, 0}, {0, 0, -2}},
        {"beside the centre of a heavy body", 50.0f, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    };
    for (const VelocityChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::BodyDesc desc;
        desc.mass = c.mass;
        desc.colliders = {Box({0, -1, 0}, {0.8f, 1.0f, 0.5f}), Sphere({0, -2.5f, 0}, 0.5f)};
        const BodyId body = world.CreateBody(desc);
        // Offsets are added to the centre the world reports, so the cases don't depend on where
        // the two colliders put it. No step runs, so the bodies overlapping at the origin don't
        // disturb each other.
        const glm::vec3 center = world.WorldCenterOfMass(body);

        world.AddVelocityChangeAtPoint(body, c.deltaV, center + c.offsetFromCenter);

        ExpectNear(world.LinearVelocity(body), c.deltaV, 1e-5f);
        ExpectNear(world.AngularVelocity(body), c.expectedSpin, 1e-5f);
    }
}

TEST_F(PhysicsWorldTest, VelocityChangeAtTheCenterOfMassMovesTheBodyWithoutTurningIt) {
    world.SetGravity({});
    const BodyId body = Dynamic({Box({0, -1, 0}, {0.8f, 1.0f, 0.5f}), Sphere({0, -2.5f, 0}, 0.5f)});

    world.AddVelocityChangeAtPoint(body, {1, 0, 0}, world.WorldCenterOfMass(body));
    // At speed 1, fifty steps have to cover one unit, which relies on a fixed step of 0.02 and on
    // no damping of the linear velocity.
    Steps(50);

    ExpectSameRotation(world.GetPose(body).rotation, glm::quat(1, 0, 0, 0));
    ExpectNear(world.GetPose(body).position, {1, 0, 0}, 1e-4f);
}

// After step k the speed is g * dt * k, so ten steps add up 1 + 2 + ... + 10 = 55 times g * dt *
// dt, about 0.216 at 0.02. Updating the position first would give 45 times, and a skipped step
// would also show.
TEST_F(PhysicsWorldTest, EachStepIsExactlyOneBulletStepOfTheGivenLength) {
    // A step length that a fixed-step accumulator would round down to no step at all.
    for (const float dt : {Dt, 0.0199999f}) {
        SCOPED_TRACE(dt);
        PhysicsTestWorld fresh;
        const BodyId body = fresh.Dynamic({Sphere({}, 0.5f)}, {0, 10, 0});
        const int steps = 10;
        for (int i = 0; i < steps; ++i) fresh.world.Step(dt);
        // Semi-implicit Euler: the velocity is updated before the position in each step.
        const float fallen = 9.81f * dt * dt * steps * (steps + 1) / 2.0f;
        EXPECT_NEAR(fresh.world.GetPose(body).position.y, 10.0f - fallen, 1e-4f);
    }
}

// The move is a target: the pose stays put until the step, which covers the whole way. The
// velocity is distance over step length, so 1 unit in 0.02 seconds reads as 50, letting the body
// push others as a moving one would.
TEST_F(PhysicsWorldTest, MoveKinematicArrivesAtTheEndOfTheNextStepAsAMovingBody) {
    const BodyId body = Kinematic();
    world.MoveKinematic(body, {{1, 0, 0}, ZRotation(90)});

    ExpectNear(world.GetPose(body).position, {}, 1e-6f);
    Steps(1);

    ExpectNear(world.GetPose(body).position, {1, 0, 0}, 1e-5f);
    ExpectSameRotation(world.GetPose(body).rotation, ZRotation(90));
    ExpectNear(world.LinearVelocity(body), {1.0f / Dt, 0, 0}, 1e-2f);
    ExpectNear(world.AngularVelocity(body), {0, 0, glm::radians(90.0f) / Dt}, 1e-2f);
}

// 725 degrees is two full turns plus 5, and an orientation can't hold the extra turns. The spin
// must therefore come from the 5 degree difference, about 4.36 radians per second.
TEST_F(PhysicsWorldTest, KinematicTurnsTo725And5DegreesEndAtTheSameOrientationTheShortWay) {
    const BodyId unwrapped = Kinematic();
    const BodyId wrapped = Kinematic();
    world.MoveKinematic(unwrapped, {{}, ZRotation(725)});
    world.MoveKinematic(wrapped, {{}, ZRotation(5)});
    Steps(1);

    ExpectSameRotation(world.GetPose(unwrapped).rotation, world.GetPose(wrapped).rotation);
    ExpectSameRotation(world.GetPose(unwrapped).rotation, ZRotation(5));
    const glm::vec3 shortWay{0, 0, glm::radians(5.0f) / Dt};
    ExpectNear(world.AngularVelocity(unwrapped), shortWay, 1e-3f);
    ExpectNear(world.AngularVelocity(wrapped), shortWay, 1e-3f);
}

TEST_F(PhysicsWorldTest, KinematicTurnKeepsItsSpeedThroughFullTurns) {
    const BodyId wheel = Kinematic();
    const float degreesPerStep = 36.0f * Dt;
    // At 0.72 degrees per step, 1100 steps reach 792 degrees, past both 360 and 720. The
    // quaternion for the angle changes sign at one turn and returns after two, so a spin taken
    // from the raw difference could jump there.
    for (int i = 1; i <= 1100; ++i) {
        world.MoveKinematic(wheel, {{}, ZRotation(degreesPerStep * static_cast<float>(i))});
        Steps(1);
        ASSERT_NEAR(world.AngularVelocity(wheel).z, glm::radians(36.0f), 0.01f * glm::radians(36.0f))
            << "step " << i;
    }
}

// The first step carries out the move and the second has no new target, so the velocity of the
// first must not linger.
TEST_F(PhysicsWorldTest, KinematicBodyStopsWhenNoLongerMoved) {
    const BodyId body = Kinematic();
    world.MoveKinematic(body, {{1, 0, 0}, ZRotation(10)});
    Steps(2);

    ExpectNear(world.GetPose(body).position, {1, 0, 0}, 1e-5f);
    ExpectNear(world.LinearVelocity(body), {}, 1e-4f);
    ExpectNear(world.AngularVelocity(body), {}, 1e-4f);
}

TEST_F(PhysicsWorldTest, SetPoseTeleportsAKinematicBodyAtOnceWithoutVelocity) {
    const BodyId body = Kinematic();
    world.MoveKinematic(body, {{1, 0, 0}, ZRotation(10)});
    Steps(1);
    // Replaces the pose right after a real move, so there is leftover velocity to clear. The next
    // step must not read the 4 unit jump as motion either, which would be 200 units per second.
    world.SetPose(body, {{5, 0, 0}, ZRotation(30)});

    ExpectNear(world.GetPose(body).position, {5, 0, 0}, 1e-6f);
    ExpectNear(world.LinearVelocity(body), {}, 1e-6f);
    Steps(1);
    ExpectNear(world.GetPose(body).position, {5, 0, 0}, 1e-5f);
    ExpectSameRotation(world.GetPose(body).rotation, ZRotation(30));
    ExpectNear(world.LinearVelocity(body), {}, 1e-4f);
    ExpectNear(world.AngularVelocity(body), {}, 1e-4f);
}

TEST_F(PhysicsWorldTest, SetPoseTeleportsADynamicBodyAndKeepsItsVelocity) {
    world.SetGravity({});
    const BodyId body = Dynamic({Sphere({0, -1, 0}, 0.5f)});
    world.SetLinearVelocity(body, {1, 0, 0});
    Steps(1);

    world.SetPose(body, {{10, 0, 0}, ZRotation(0)});
    // A blend factor of 0 gives the pose before the last step, so the teleport has to overwrite
    // that one too. Otherwise a drawn body would sweep from its old place to the new one.
    ExpectNear(world.InterpolatedPose(body, 0.0f).position, {10, 0, 0}, 1e-6f);
    Steps(1);

    // The kept speed of 1 moves the body by Dt. The sphere sits below the origin, so this also
    // checks that the pose that was set is that of the origin, not of the centre of mass.
    ExpectNear(world.GetPose(body).position, {10 + Dt, 0, 0}, 1e-5f);
}

TEST_F(PhysicsWorldTest, InterpolatedPoseBlendsThePosesBeforeAndAfterTheLastStep) {
    const BodyId body = Kinematic();
    world.MoveKinematic(body, {{1, 0, 0}, ZRotation(90)});
    Steps(1);

    ExpectNear(world.InterpolatedPose(body, 0.0f).position, {}, 1e-5f);
    ExpectNear(world.InterpolatedPose(body, 0.25f).position, {0.25f, 0, 0}, 1e-5f);
    ExpectNear(world.InterpolatedPose(body, 1.0f).position, {1, 0, 0}, 1e-5f);
    ExpectSameRotation(world.InterpolatedPose(body, 0.5f).rotation, ZRotation(45));
}

TEST_F(PhysicsWorldTest, GravityPullsDynamicBodiesOnlyAndSwitchingKindKeepsThePose) {
    const BodyId body = Dynamic({Sphere({}, 0.5f)}, {0, 10, 0});
    const BodyId still = Kinematic({3, 10, 0});
    Steps(10);
    const float afterFalling = world.GetPose(body).position.y;
    EXPECT_LT(afterFalling, 10.0f);
    EXPECT_FLOAT_EQ(world.GetPose(still).position.y, 10.0f);

    world.SetKinematic(body, true);
    Steps(10);
    EXPECT_TRUE(world.IsKinematic(body));
    EXPECT_NEAR(world.GetPose(body).position.y, afterFalling, 1e-5f);
    // The body's mass is still reported as 1 while it is kinematic.
    EXPECT_FLOAT_EQ(world.Mass(body), 1.0f);

    world.SetKinematic(body, false);
    Steps(10);
    // Ten steps from rest fall about 0.216, so the 0.1 margin proves real falling rather than
    // rounding.
    EXPECT_LT(world.GetPose(body).position.y, afterFalling - 0.1f);
}

struct FilterCase {
    const char* name;
    engine::CollisionFilter floor;
    engine::CollisionFilter ball;
    bool collides;
};

// A pair touches when each side's group is in the other's mask, so one refusal is enough. Group 2
// with mask ~2 rejects its own kind (2 & ~2 is 0) but accepts group 1, and a mask of 0 rejects the
// floor even though the floor accepts the ball.
TEST_F(PhysicsWorldTest, CollisionFiltersDecideWhetherBodiesTouch) {
    const engine::CollisionFilter everything{1, -1};
    const engine::CollisionFilter wheelPart{2, ~2};
    const std::vector<FilterCase> cases = {
        {"default filters", everything, everything, true},
        {"two wheel parts", wheelPart, wheelPart, false},
        {"wheel part and other body", wheelPart, everything, true},
        {"empty mask", everything, {1, 0}, false},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsTestWorld fresh;
        engine::BodyDesc floor;
        floor.type = engine::BodyType::Kinematic;
        floor.colliders = {Box({}, {10, 1, 10})};
        floor.filter = c.floor;
        fresh.world.CreateBody(floor);
        engine::BodyDesc ball;
        ball.pose.position = {0, 1.5f, 0};
        ball.colliders = {Sphere({}, 0.5f)};
        ball.filter = c.ball;
        const BodyId body = fresh.world.CreateBody(ball);
        fresh.Steps(50);

        const float y = fresh.world.GetPose(body).position.y;
        if (c.collides) {
            // The floor's top is at 0.5 and the ball's radius is 0.5, so it rests at 1.0. Without
            // contact, 50 steps drop it about 5 units, well below 0.
            EXPECT_NEAR(y, 1.0f, 0.05f);
        } else {
            EXPECT_LT(y, 0.0f);
        }
    }
}

// The new body takes over the freed slot, so the old id has the same index and is told apart by
// its generation.
TEST_F(PhysicsWorldTest, DestroyedBodyIsSeenAsGone) {
    const BodyId body = Dynamic({Sphere({}, 0.5f)});
    world.DestroyBody(body);
    const BodyId reused = Dynamic({Sphere({}, 0.5f)});

    EXPECT_FALSE(world.IsValid(body));
    EXPECT_TRUE(world.IsValid(reused));
    EXPECT_EQ(world.BodyCount(), 1u);
    world.DestroyBody(body);
    EXPECT_TRUE(world.IsValid(reused)) << "destroying a stale id leaves the slot's new body alone";
    EXPECT_EQ(world.BodyCount(), 1u);
    Steps(1);
}

using PhysicsWorldDeathTest = PhysicsWorldTest;

// The second argument is a pattern that the dying process's error output must match, so rewording
// a precondition message means changing it here as well.
TEST_F(PhysicsWorldDeathTest, CallsWithAGoneBodyAnotherWorldsBodyOrAgainstABodysKindStopAtTheCall) {
    SKIP_UNLESS_PRECONDITIONS_STOP();
    const BodyId gone = Dynamic({Sphere({}, 0.5f)});
    world.DestroyBody(gone);
    Dynamic({Sphere({}, 0.5f)});  // takes the gone body's slot
    const BodyId body = Dynamic({Sphere({}, 0.5f)});
    engine::BodyDesc weightless;
    weightless.mass = 0.0f;
    engine::PhysicsWorld other;
    engine::BodyDesc alike;
    alike.colliders = {Sphere({}, 0.5f)};
    other.CreateBody(alike);
    const BodyId foreign = other.CreateBody(alike);
    // Both worlds filled their second slot for the first time, so index and generation agree and
    // the owning world is the one difference left. Without this match, the checks below could pass
    // merely because the handle looked stale.
    ASSERT_EQ(foreign.index, body.index) << "names the slot and generation of a live body here too";
    ASSERT_EQ(foreign.generation, body.generation);

    EXPECT_DEATH_IF_SUPPORTED(world.GetPose(foreign), "a handle of another map");
    // Asking about another world's handle stops the program instead of returning false, unlike a
    // stale handle of this world.
    EXPECT_DEATH_IF_SUPPORTED(world.IsValid(foreign), "a handle of another map");
    EXPECT_DEATH_IF_SUPPORTED(world.DestroyBody(foreign), "a handle of another map");

    EXPECT_DEATH_IF_SUPPORTED(world.GetPose(gone), "stale or null handle");
    EXPECT_DEATH_IF_SUPPORTED(world.SetLinearVelocity(gone, {}), "stale or null handle");
    EXPECT_DEATH_IF_SUPPORTED(world.GetPose(BodyId{}), "stale or null handle");
    EXPECT_DEATH_IF_SUPPORTED(world.CreateBody(weightless), "mass must be above zero");
    EXPECT_DEATH_IF_SUPPORTED(world.MoveKinematic(body, {}), "only a kinematic body");
    // The body has a single collider, so index 1 is the first one out of range.
    EXPECT_DEATH_IF_SUPPORTED(world.SetCollider(body, 1, Sphere({}, 1.0f)), "no collider at this index");
}
