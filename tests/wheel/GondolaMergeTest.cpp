/*
 * Follows a merge from the call to the last effect. The list, the riders and the arms' ownership
 * change inside MergeGondolas, while the flights, shrinking arms, turning arms, punch and
 * particles play out over later frames. The tests therefore check some results straight after the
 * call and then advance simulated time to just before and just after each deadline. Snapshot is
 * taken before merging, because gondolas that leave the wheel's list can still be followed through
 * its references.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "wheel/WheelWorld.h"

using engine::Ref;

namespace {
// Notes where its object stood, relative to its parent, when it was destroyed.
class LastPlacement : public engine::Component {
public:
    // Holds references to the test's own variables, which must stay alive until the object is
    // destroyed.
    LastPlacement(glm::vec3& position, glm::quat& rotation) : _position(position), _rotation(rotation) {}
    void OnDestroy() override {
        _position = GetTransform().LocalPosition();
        _rotation = GetTransform().LocalRotation();
    }

private:
    glm::vec3& _position;
    glm::quat& _rotation;
};

// Valid for turns about z, where atan2(z, w) is half the angle. The result is signed, so an arm at
// -135 degrees reads as -135 and can be compared with the slot angles directly.
float ZDegrees(const engine::Transform& transform) {
    const glm::quat q = transform.LocalRotation();
    return glm::degrees(2.0f * std::atan2(q.z, q.w));
}

class GondolaMergeTest : public WheelWorld {
protected:
    // Runs a second with the wheel turning before returning, so merges start from gondolas that
    // already hang and swing.
    FerrisWheelContainer& WheelWithGondolas(int count) {
        FerrisWheelContainer& wheel = BuildWheel();
        for (int i = 0; i < count; ++i) wheel.AddGondola(false);
        wheel.Object().AddComponent<WheelTurner>(wheel);
        RunSeconds(1.0f);
        return wheel;
    }

    // These references test false once their gondola is destroyed, which is how the tests detect a
    // landing.
    std::vector<Ref<Gondola>> Snapshot(const FerrisWheelContainer& wheel) {
        return {wheel.GetAllGondolas().begin(), wheel.GetAllGondolas().end()};
    }
};
}  // namespace

TEST_F(GondolaMergeTest, LowestIndexSurvivesWhateverTheOrderAndTakesAllRidersAtOnce) {
    for (const std::vector<int>& indices : {std::vector<int>{2, 3, 4}, {4, 2, 3}, {3, 4, 2}}) {
        SCOPED_TRACE(testing::PrintToString(indices));
        FerrisWheelContainer& wheel = WheelWithGondolas(5);
        auto before = Snapshot(wheel);
        // The survivor ends up with 3 + 2 + 4 = 9 riders, counted at the call and not as the
        // flights land.
        const int riders[] = {1, 1, 3, 2, 4};
        for (int i = 0; i < 5; ++i) before[i]->Passengers = riders[i];
        const glm::vec4 colour = before[2]->Color();

        wheel.MergeGondolas(indices);

        EXPECT_EQ(indices.size(), 3u) << "the caller's list is left alone";
        ASSERT_EQ(wheel.GondolasCount(), 3);
        EXPECT_EQ(wheel.GetAllGondolas()[2], before[2]);
        EXPECT_EQ(before[2]->Passengers, 9);
        EXPECT_EQ(before[2]->Color(), colour);
        EXPECT_FALSE(before[3]->Arm);
        EXPECT_FALSE(before[4]->Hinge()->IsConnected());
        // Merged gondolas become children of the survivor, so their flights are moves in its local
        // space and end at its origin even while the wheel turns.
        EXPECT_EQ(before[3]->GetTransform().Parent(), &before[2]->GetTransform());
        // Each order gets a fresh wheel; the frame after this completes the removal before the
        // next one is built.
        scene->Destroy(wheel.Object());
        RunFrames(1);
    }
}

TEST_F(GondolaMergeTest, FewerThanTwoIndicesChangeNothing) {
    FerrisWheelContainer& wheel = WheelWithGondolas(4);
    auto before = Snapshot(wheel);
    before[3]->Passengers = 2;
    for (const std::vector<int>& indices : {std::vector<int>{}, {3}}) {
        wheel.MergeGondolas(indices);
        EXPECT_EQ(Snapshot(wheel), before);
        EXPECT_TRUE(before[3]->Arm);
        EXPECT_EQ(before[3]->Passengers, 2);
    }
    // A merge punch starts more than half a second after the call, so a second is long enough for
    // one to show up if it had been scheduled.
    RunSeconds(1.0f);
    EXPECT_EQ(before[3]->ScalingMotionOrigin()->LocalScale(), glm::vec3(1.0f)) << "no punch";
}

TEST_F(GondolaMergeTest, RemovedArmsShrinkAndAreDestroyedAfterTwoTenths) {
    FerrisWheelContainer& wheel = WheelWithGondolas(5);
    auto before = Snapshot(wheel);
    Ref<GondolaArm> kept = before[2]->Arm;
    Ref<GondolaArm> removed[] = {before[3]->Arm, before[4]->Arm};
    wheel.MergeGondolas({2, 3, 4});
    // The checks fall at 0.1, 0.18 and 0.22 seconds, the last two on either side of the 0.2 second
    // deadline.
    RunSeconds(0.1f);
    for (auto& arm : removed) {
        ASSERT_TRUE(arm);
        EXPECT_LT(arm->ScalingMotionOrigin()->LocalScale().y, 0.5f);
    }
    RunSeconds(0.08f);
    EXPECT_TRUE(removed[0] && removed[1]);
    RunSeconds(0.04f);
    EXPECT_FALSE(removed[0] || removed[1]);
    EXPECT_TRUE(kept);
}

TEST_F(GondolaMergeTest, FlightsStartFromTheHighestAndLandOnTheSurvivorsOriginAtTheirTimes) {
    FerrisWheelContainer& wheel = WheelWithGondolas(5);
    auto before = Snapshot(wheel);
    glm::vec3 landed[2];
    glm::quat turned[2];
    // The merged objects are gone by the time the landing can be checked, so their final placement
    // is saved as they are destroyed.
    before[4]->Object().AddComponent<LastPlacement>(landed[0], turned[0]);
    before[3]->Object().AddComponent<LastPlacement>(landed[1], turned[1]);

    wheel.MergeGondolas({2, 3, 4});
    // Read after the merge, when the positions are already relative to the survivor.
    const glm::vec3 firstStart = before[4]->GetTransform().LocalPosition();
    const glm::vec3 secondStart = before[3]->GetTransform().LocalPosition();
    RunSeconds(0.05f);
    EXPECT_LT(glm::length(before[4]->GetTransform().LocalPosition()), 0.95f * glm::length(firstStart));
    EXPECT_EQ(before[3]->GetTransform().LocalPosition(), secondStart)
        << "the second flight waits one interval";
    // A flight lasts 0.5 seconds and the next starts 0.1 later. The clock stands at 0.47 here,
    // then 0.52 and 0.62, so the landings at 0.5 and 0.6 are each caught between two checks.
    RunSeconds(0.42f);
    EXPECT_TRUE(before[4]) << "lands at 0.5 s";
    RunSeconds(0.05f);
    EXPECT_FALSE(before[4]);
    EXPECT_TRUE(before[3]);
    RunSeconds(0.1f);
    EXPECT_FALSE(before[3]) << "lands at 0.6 s";
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(landed[k], glm::vec3(0.0f)) << "flight " << k;
        EXPECT_EQ(turned[k], glm::quat(1, 0, 0, 0)) << "flight " << k;
    }
    EXPECT_TRUE(before[2]);
    EXPECT_LT(PivotGap(*before[2]), 0.01f) << "the survivor still hangs on its arm";
}

TEST_F(GondolaMergeTest, TwoIndicesMakeOneFlightThatStartsAtOnce) {
    FerrisWheelContainer& wheel = WheelWithGondolas(3);
    auto before = Snapshot(wheel);
    // Measured in world space before the call, because the merge makes one gondola the other's
    // child.
    const float gap =
        glm::length(before[2]->GetTransform().Position() - before[1]->GetTransform().Position());
    wheel.MergeGondolas({2, 1});
    RunSeconds(0.25f);
    EXPECT_LT(glm::length(before[2]->GetTransform().LocalPosition()), 0.75f * gap);
    RunSeconds(0.3f);
    EXPECT_FALSE(before[2]);
    EXPECT_EQ(wheel.GondolasCount(), 2);
}

// Indices 0, 1 and 2 keep their places when the tail is merged, so their arms must still be at
// their slot angles.
TEST_F(GondolaMergeTest, MergingTheLastThreeTurnsNoArm) {
    FerrisWheelContainer& wheel = WheelWithGondolas(5);
    auto before = Snapshot(wheel);
    wheel.MergeGondolas({2, 3, 4});
    RunSeconds(1.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(ZDegrees(before[i]->Arm->GetTransform()), wheel.GetPreferredArmAngleOfIndex(i), 1e-3f)
            << i;
}

// Taking out index 2 moves the old 3 to slot 2, from -135 to -90 degrees, and the old 4 to slot 3,
// from -180 to -135. At 0.25 seconds the arm must be at least 5 degrees from both ends, which
// rules out a jump; by 0.6 seconds it has arrived.
TEST_F(GondolaMergeTest, MergingInTheMiddleTurnsTheLaterArmsToTheirNewSlotsInTheFixedStep) {
    FerrisWheelContainer& wheel = WheelWithGondolas(5);
    auto before = Snapshot(wheel);
    wheel.MergeGondolas({1, 2});
    ASSERT_EQ(wheel.GetAllGondolas()[2], before[3]);
    RunSeconds(0.25f);
    const float halfway = ZDegrees(before[3]->Arm->GetTransform());
    EXPECT_GT(halfway, -135.0f + 5.0f);
    EXPECT_LT(halfway, -90.0f - 5.0f);
    RunSeconds(0.35f);
    EXPECT_NEAR(ZDegrees(before[3]->Arm->GetTransform()), -90.0f, 1e-3f);
    EXPECT_NEAR(ZDegrees(before[4]->Arm->GetTransform()), -135.0f, 1e-3f);
    EXPECT_NEAR(ZDegrees(before[0]->Arm->GetTransform()), 0.0f, 1e-3f);
    // Gives the gondolas time to follow their turned arms before the gap at the joint is measured.
    RunSeconds(0.5f);
    for (const auto& gondola : wheel.GetAllGondolas())
        EXPECT_LT(PivotGap(*gondola), 0.05f) << "carried round";
}

TEST_F(GondolaMergeTest, SurvivorPunchesAndShowsTheMergeEffectAfterItsDelays) {
    FerrisWheelContainer& wheel = WheelWithGondolas(3);
    Gondola& survivor = *wheel.GetAllGondolas()[0];
    // Other effects may already be playing, so the tests compare with this count and not with
    // zero.
    const std::size_t effects = engine::ParticleSystem::Playing(*world).size();
    wheel.MergeGondolas({0, 1, 2});
    RunSeconds(0.55f);
    EXPECT_EQ(survivor.ScalingMotionOrigin()->LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(engine::ParticleSystem::Playing(*world).size(), effects);
    float largest = 0.0f;
    // The punch grows and falls back, so the scale is sampled in every frame and the peak kept; a
    // single reading could miss it.
    for (int i = 0; i < 10; ++i) {
        RunFrames(1);
        largest = std::max(largest, survivor.ScalingMotionOrigin()->LocalScale().x);
    }
    EXPECT_GT(largest, 1.05f);
    EXPECT_GT(engine::ParticleSystem::Playing(*world).size(), effects);
    RunSeconds(0.5f);
    EXPECT_EQ(survivor.ScalingMotionOrigin()->LocalScale(), glm::vec3(1.0f));
}

TEST_F(GondolaMergeTest, NoMergeEffectWhenTheSurvivorIsGoneFirst) {
    FerrisWheelContainer& wheel = WheelWithGondolas(2);
    const std::size_t effects = engine::ParticleSystem::Playing(*world).size();
    wheel.MergeGondolas({0, 1});
    RunSeconds(0.3f);
    // Destroyed 0.3 seconds in, while the flight is under way and before the effect is due. The
    // remaining time runs past that moment, and the delayed steps must cope with a missing
    // survivor.
    scene->Destroy(wheel.GetAllGondolas()[0]->Object());
    RunSeconds(0.5f);
    EXPECT_EQ(engine::ParticleSystem::Playing(*world).size(), effects);
}

TEST_F(GondolaMergeTest, LandingKicksTheSurvivorByTheFlightsMeanVelocityWithoutSpinningIt) {
    // Without gravity the landing kick is what sets the survivor moving, so its velocity can be
    // compared with the formula.
    physics.World().SetGravity(glm::vec3(0.0f));
    Gondola& survivor = *Gondola::Instantiate(*scene);
    Gondola& other = *Gondola::Instantiate(*scene);
    other.GetTransform().SetPosition({4, 1, 0});
    // The centres of mass are read after the bodies have been stepped, since a weight reaches its
    // body's centre of mass at the next step.
    RunFrames(2);
    const glm::vec3 start = other.Rigidbody()->WorldCenterOfMass();
    const glm::vec3 center = survivor.Rigidbody()->WorldCenterOfMass();
    survivor.Merge({&other});
    RunSeconds(0.6f);
    // The mean velocity is the distance between the centres over the 0.5 second flight, and 0.3 of
    // it is passed on. Centres (4, 1, 0) apart give (-2.4, -0.6, 0).
    const glm::vec3 expected = (center - start) / 0.5f * 0.3f;
    EXPECT_LT(glm::length(survivor.Rigidbody()->Velocity() - expected), 1e-3f);
    EXPECT_LT(glm::length(survivor.Rigidbody()->AngularVelocity()), 1e-4f);
}
