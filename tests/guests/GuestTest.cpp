/*
 * Tests a single guest as a walking root with an animated body beneath it. A destination goes to
 * the navigation agent, which moves the root; the body turns toward the motion and passes walking,
 * idling, eating and happy states on to its animator. Planning a path takes frames, so tests set a
 * destination, run a few frames and only then judge distance, facing or animation. Checks on
 * random choices use many draws with wide margins instead of a fixed seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <string>

#include "engine/nav/NavAgent.h"
#include "guests/CycleOffsetRandomizer.h"
#include "guests/GuestModel.h"
#include "guests/GuestWorld.h"

namespace {
class GuestTest : public GuestWorld {
protected:
    GuestTest() { BuildGround(); }

    // Gives the guest twice its natural size, as a new guest comes with scale 1 and leaves the
    // scale to its creator. No frame runs here, so the agent and animator have not been updated
    // yet.
    Guest& MakeGuest(glm::vec3 position) {
        Guest* guest = Guest::Instantiate(*scene);
        guest->GetTransform().SetPosition(position);
        guest->GetTransform().SetLocalScale(glm::vec3(2.0f));
        return *guest;
    }
    static engine::Animator& AnimatorOf(Guest& guest) { return *guest.model->animator; }
    // Compared in this file with 1e-4, which is the square of a speed of 0.01; below that a guest
    // counts as standing.
    static float SpeedSquared(Guest& guest) {
        const glm::vec3 v = guest.Agent().Velocity();
        return glm::dot(v, v);
    }
};
}  // namespace

TEST_F(GuestTest, EachLookAndEachIdleVariantComesUpAboutHalfTheTime) {
    std::map<std::string, int> looks;
    int firstIdle = 0;
    constexpr int Guests = 200;
    for (int i = 0; i < Guests; ++i) {
        Guest* guest = Guest::Instantiate(*scene);
        ++looks[guest->Object().Name()];
        firstIdle += AnimatorOf(*guest).GetInteger(GuestModel::IdleAnimationNumberHash) == 1;
        EXPECT_EQ(guest->GetTransform().LocalScale(), glm::vec3(1.0f)) << "scale is the creator's";
    }
    // Checked before the lookups below, because reading a missing name from the map would add it
    // with a count of zero and blur what went wrong.
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_NEAR(looks["Guest 1"], Guests / 2, 30);
    EXPECT_NEAR(looks["Guest 2"], Guests / 2, 30);
    // For 200 even draws the standard deviation is about 7, so a margin of 30 is more than four
    // deviations and hardly ever fails by chance.
    EXPECT_NEAR(firstIdle, Guests / 2, 30);
}

TEST_F(GuestTest, IdleVariantIsDrawnAnewWheneverTheBodyIsEnabled) {
    Guest& guest = MakeGuest({0, 0, 0});
    int ones = 0;
    for (int i = 0; i < 100; ++i) {
        // Switching the body off and on is what triggers a new draw; without it the variant would
        // stay the same for the whole loop.
        guest.model->Object().SetActive(false);
        guest.model->Object().SetActive(true);
        const int number = AnimatorOf(guest).GetInteger(GuestModel::IdleAnimationNumberHash);
        ASSERT_TRUE(number == 1 || number == 2) << number;
        ones += number == 1;
    }
    EXPECT_NEAR(ones, 50, 20);
}

TEST_F(GuestTest, NewGuestTakesItsTuningAndALateralOffsetMostlyNearTheMiddle) {
    // Set before the guests are made, since the offset is drawn for a new guest. The range check
    // below relies on this value of 2.
    parameters->_guestQueueXNoise = 2.0f;
    int nearMiddle = 0;
    constexpr int Guests = 200;
    for (int i = 0; i < Guests; ++i) {
        Guest& guest = MakeGuest({0, 0, 0});
        EXPECT_EQ(guest.Agent().Speed(), 3.5f);
        EXPECT_EQ(guest.Agent().Acceleration(), 8.0f);
        // Zero keeps the agent from turning the root; turning is left to the body alone.
        EXPECT_EQ(guest.Agent().AngularSpeed(), 0.0f);
        ASSERT_LE(std::abs(guest.PositionXNoise()), 2.0f);
        nearMiddle += std::abs(guest.PositionXNoise()) < 1.0f;
    }
    // The x of a point in a ball lies within half its radius 69 % of the time (50 % if it were uniform).
    EXPECT_GT(nearMiddle, Guests * 60 / 100);
    // Together the bounds accept 121 to 155 of 200 guests, around an expected 137 or so. A uniform
    // draw would average 100 and fail, and so would offsets stuck at zero, which would give 200.
    EXPECT_LT(nearMiddle, Guests * 78 / 100);
}

TEST_F(GuestTest, SameTargetDoesNotPlanAgainAndNoiseShiftsAlongXOnly) {
    Guest& guest = MakeGuest({-5, 0, 0});
    const glm::vec3 slot{5, 0, 2};
    guest.SetDestination(slot, true);
    EXPECT_EQ(*guest.Agent().Destination(), slot + glm::vec3(guest.PositionXNoise(), 0, 0));
    // The first plan has to finish here, or the pending flag in the cases below could stem from it
    // and not from the repeated call.
    RunFrames(2);
    ASSERT_FALSE(guest.Agent().PathPending());

    struct Case {
        glm::vec3 offset;
        bool plansAgain;
    };
    // The cases share one guest and one target. A shift of 1e-6 still changes the float at x = 5,
    // where neighbouring values are about 4.8e-7 apart, so the second case shows that nearly equal
    // targets count as the same. A shift of 0.01 is a new target and plans again.
    for (Case c : {Case{{0, 0, 0}, false}, Case{{1e-6f, 0, 0}, false}, Case{{0, 0, 0.01f}, true}}) {
        const glm::vec3 before = *guest.Agent().Destination();
        guest.SetDestination(slot + c.offset, true);
        EXPECT_EQ(guest.Agent().PathPending(), c.plansAgain) << c.offset.x << ", " << c.offset.z;
        EXPECT_EQ(*guest.Agent().Destination() == before, !c.plansAgain);
        RunFrames(2);
    }
    guest.SetDestination(slot, false);
    EXPECT_EQ(*guest.Agent().Destination(), slot) << "without noise, the point itself";
}

TEST_F(GuestTest, HasReachedDestinationUsesTheRadiusSizeWithAFloorAndIsFalseWhilePlanning) {
    struct Case {
        float distance;
        float radius;
        bool reached;
    };
    // The sign of the radius does not matter: -2 reaches a point 1.5 away just as 2 does. With
    // radius zero a small floor still applies, since 0.005 counts as reached and 0.05 does not.
    const Case cases[] = {
        {1.5f, 2.0f, true},   {1.5f, -2.0f, true},  {1.5f, 1.0f, false},  {1.5f, 0.0f, false},
        {0.005f, 0.0f, true}, {0.05f, 0.0f, false}, {0.05f, -0.1f, true}, {0.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        Guest& guest = MakeGuest({-10, 0, -10});
        guest.Agent().SetSpeed(0.0f);  // stands where it is, so the remaining distance stays put
        RunFrames(1);
        guest.SetDestination(guest.GetTransform().Position() + glm::vec3(c.distance, 0, 0), false);
        // A radius of 100 is far beyond any distance in the table, so only the unfinished plan can
        // make this false.
        EXPECT_FALSE(guest.HasReachedDestination(100.0f)) << "planning";
        RunFrames(2);
        ASSERT_FALSE(guest.Agent().PathPending());
        EXPECT_EQ(guest.HasReachedDestination(c.radius), c.reached)
            << "distance " << c.distance << ", radius " << c.radius << ", remaining "
            << guest.Agent().RemainingDistance();
        scene->Destroy(guest.Object());
    }
}

TEST_F(GuestTest, StandingGuestKeepsItsFacingAndDoesNotWalk) {
    Guest& guest = MakeGuest({0, 0, 0});
    const glm::vec3 facing = glm::normalize(glm::vec3(1, 0, -2));
    guest.model->GetTransform().SetForward(facing);
    RunSeconds(0.5f);
    EXPECT_LT(glm::distance(guest.model->GetTransform().Forward(), facing), 1e-4f);
    EXPECT_FALSE(AnimatorOf(guest).GetBool(GuestModel::IsWalkingHash));
    // Searching backwards from position 0 finds the word only at the very start, so this accepts
    // any state whose name begins with Idle.
    EXPECT_EQ(AnimatorOf(guest).CurrentStateName().rfind("Idle", 0), 0u)
        << AnimatorOf(guest).CurrentStateName();
}

TEST_F(GuestTest, TurnTowardTheMotionCoversTheSameShareWhateverTheFrameRate) {
    // 10 % of the remaining turn per 0.01 s: after 0.1 s, 0.9^10 of a quarter turn is left.
    const float expectedLeft = 90.0f * std::pow(0.9f, 10.0f);
    // The frame counts for 0.1 s are 10, 6, 5 and 2. At 0.05 s a frame must keep 0.9^5, about 0.59
    // of the turn, and two such frames leave 0.35, or 31 degrees, the same as ten frames at 0.01
    // s.
    for (float dt : {0.01f, 1.0f / 60.0f, 0.02f, 0.05f}) {
        Guest& guest = MakeGuest({-10, 0, 5});
        guest.SetDestination({10, 0, 5}, false);  // along +X; the body faces +Z
        // The body turns only while the guest moves, so the measured time must begin when the
        // speed first passes the threshold. The limit of 100 frames ends the loop if the guest
        // never sets off.
        for (int frame = 0; frame < 100 && SpeedSquared(guest) <= 1e-4f; ++frame) RunFrames(1, dt);
        ASSERT_GT(SpeedSquared(guest), 1e-4f);
        ASSERT_NEAR(YawBetween(guest.model->GetTransform().Forward(), {1, 0, 0}), 90.0f, 1e-3f)
            << "no turn before it moves";
        // Rounding is needed because 0.1 divided by a float step can fall just short of a whole
        // number, and a plain cast would lose a frame.
        RunFrames(static_cast<int>(std::lround(0.1f / dt)), dt);
        EXPECT_NEAR(YawBetween(guest.model->GetTransform().Forward(), {1, 0, 0}), expectedLeft, 0.3f) << dt;
        scene->Destroy(guest.Object());
        RunFrames(1);
    }
}

TEST_F(GuestTest, BodyStaysUprightUnderATiltedRootAndTheRootIsNotTurned) {
    Guest& guest = MakeGuest({-10, 0, -5});
    const glm::quat tilt = glm::angleAxis(glm::radians(25.0f), glm::normalize(glm::vec3(1, 0, 1)));
    guest.GetTransform().SetRotation(tilt);
    guest.SetDestination({10, 0, 5}, false);
    // At 10 % per 0.01 s, one second leaves next to nothing of the initial turn, so what remains
    // of the 5 degrees is room for the path itself.
    RunSeconds(1.0f);
    const engine::Transform& body = guest.model->GetTransform();
    EXPECT_NEAR(body.Forward().y, 0.0f, 1e-4f);
    EXPECT_GT(body.Up().y, 0.9999f);
    // The vector is the goal minus the start: 20 along X and 10 along Z.
    EXPECT_LT(YawBetween(body.Forward(), glm::vec3(20, 0, 10)), 5.0f) << "faces its way";
    EXPECT_EQ(guest.GetTransform().Rotation(), tilt) << "the agent leaves the root alone";
}

TEST_F(GuestTest, StandingGuestWhoseRootTiltsGetsItsBodyBackUprightFacingTheSameWay) {
    Guest& guest = MakeGuest({0, 0, 0});
    const glm::vec3 facing = glm::normalize(glm::vec3(1, 0, -2));
    guest.model->GetTransform().SetForward(facing);
    RunSeconds(0.2f);
    // The body hangs under the root and tilts with it. As the guest stands still, there is no
    // motion to take a heading from, so the upright pose has to be rebuilt from the body's own
    // tilted facing.
    guest.GetTransform().SetRotation(glm::angleAxis(glm::radians(25.0f), glm::normalize(glm::vec3(1, 0, 1))));
    RunSeconds(0.2f);
    const engine::Transform& body = guest.model->GetTransform();
    EXPECT_GT(body.Up().y, 0.9999f);
    EXPECT_NEAR(body.Forward().y, 0.0f, 1e-4f);
    EXPECT_LT(YawBetween(body.Forward(), facing), 5.0f) << "flattening the tilted facing turns it a little";
}

TEST_F(GuestTest, WalkingGuestTellsItsBodyAndStopsTellingWhenItArrives) {
    Guest& guest = MakeGuest({-5, 0, 0});
    guest.SetDestination({5, 0, 0}, false);
    RunSeconds(0.5f);
    EXPECT_TRUE(AnimatorOf(guest).GetBool(GuestModel::IsWalkingHash));
    EXPECT_TRUE(AnimatorOf(guest).IsInState("Walk"));
    // Both conditions are needed: a guest can be within reach while still slowing down, and it is
    // also slow at the start, far from its goal.
    ASSERT_TRUE(
        RunUntil([&] { return guest.HasReachedDestination(0.05f) && SpeedSquared(guest) <= 1e-4f; }, 10));
    // Gives the animator time to leave the walking state after the flag drops.
    RunSeconds(0.5f);
    EXPECT_FALSE(AnimatorOf(guest).GetBool(GuestModel::IsWalkingHash));
    EXPECT_NE(AnimatorOf(guest).CurrentStateName(), "Walk");
}

TEST_F(GuestTest, HappyMotionStopsTheWalkAndFiresOneOfThreeTriggersEvenly) {
    Guest& guest = MakeGuest({0, 0, 0});
    engine::Animator& animator = AnimatorOf(guest);
    const int triggers[] = {GuestModel::Happy1Hash, GuestModel::Happy2Hash, GuestModel::Happy3Hash};
    int fired[3] = {0, 0, 0};
    for (int i = 0; i < 300; ++i) {
        // Set again on each pass, so that every call has a walk to stop.
        guest.model->SetIsWalking(true);
        guest.model->PlayHappyMotion();
        EXPECT_FALSE(animator.GetBool(GuestModel::IsWalkingHash));
        int set = 0;
        for (int k = 0; k < 3; ++k) {
            if (!animator.IsTriggerSet(triggers[k])) continue;
            ++set;
            ++fired[k];
            // No frames run in this loop, so the animator uses up no trigger. Clearing it by hand
            // lets the next pass count only its own.
            animator.ResetTrigger(triggers[k]);
        }
        ASSERT_EQ(set, 1);
    }
    // Each trigger is expected 100 times in 300, with a standard deviation of about 8, so 25 is
    // roughly three deviations.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(fired[k], 100, 25) << "Happy " << k + 1;

    guest.model->PlayHappyMotion();
    // This time the trigger stays set and frames run, which shows that it really leads into one of
    // the happy states.
    RunFrames(2);
    EXPECT_EQ(animator.CurrentStateName().rfind("Happy ", 0), 0u) << animator.CurrentStateName();
}

TEST_F(GuestTest, EatingIsAStateOfItsOwn) {
    Guest& guest = MakeGuest({0, 0, 0});
    guest.model->SetIsEating(true);
    RunFrames(3);
    EXPECT_TRUE(AnimatorOf(guest).IsInState("Eat"));
    guest.model->SetIsEating(false);
    RunFrames(3);
    EXPECT_EQ(AnimatorOf(guest).CurrentStateName().rfind("Idle", 0), 0u);
}

TEST_F(GuestTest, EveryEntryIntoARandomizedStateDrawsAFreshCycleOffset) {
    Guest& guest = MakeGuest({0, 0, 0});
    engine::Animator& animator = AnimatorOf(guest);
    std::vector<float> offsets;
    for (int i = 0; i < 6; ++i) {
        // Even passes eat and odd ones idle, so each pass changes the state and enters a new one,
        // and each entry must draw an offset.
        guest.model->SetIsEating(i % 2 == 0);  // Eat and Idle both carry the randomizer
        RunFrames(2);
        ASSERT_EQ(animator.IsInState("Eat"), i % 2 == 0);
        const float offset = animator.GetFloat(CycleOffsetRandomizer::RandomCycleOffsetHash);
        EXPECT_GE(offset, 0.0f);
        EXPECT_LE(offset, 1.0f);
        offsets.push_back(offset);
    }
    // Only neighbours are compared: an equal pair would mean that an entry kept the old value.
    for (size_t i = 1; i < offsets.size(); ++i) EXPECT_NE(offsets[i], offsets[i - 1]);

    // Any animator will do; one without the parameter is left as it is.
    CycleOffsetRandomizer randomizer;
    // Called directly with no change of state, so the new value can come only from this call.
    randomizer.OnStateEnter(animator);
    EXPECT_NE(animator.GetFloat(CycleOffsetRandomizer::RandomCycleOffsetHash), offsets.back());
}
