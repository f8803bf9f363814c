/*
 * Lets riders leave a gondola and follows them as walkers from the exit point to the point where
 * they vanish. A call to ExitGondola reports its rider count at once; walkers, fares and fare
 * texts come later, as frames run. The fixture subscribes to the three streams and stores what
 * arrives with its time, and Watch runs the frames while noting new walkers. Tests then compare
 * those records with the exit duration of 0.5 s and the fare delay of 0.6 s, or with values they
 * set themselves.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <set>
#include <vector>

#include "engine/nav/NavAgent.h"
#include "guests/ExitGuestsController.h"
#include "guests/GuestWorld.h"

namespace {
class ExitGuestsControllerTest : public GuestWorld {
protected:
    // Puts the ground and both points at the same height, so a test can raise the whole scene with
    // one number. Call it before using the controller, which is null until then.
    void Build(float groundHeight = 0.0f) {
        BuildGround({0, groundHeight, 0});
        engine::SceneObject& root = Make("Exit");
        controller = &root.AddComponent<ExitGuestsController>();
        exitPoint = glm::vec3(4, groundHeight, 6);
        destroyPoint = glm::vec3(15, groundHeight, 3);
        controller->_exitPosition = &Point(root, "Exit Point", exitPoint);
        controller->_destroyPosition = &Point(root, "Destroy Point", destroyPoint);
        // Fare and time are pushed together, so entry i of one list belongs to entry i of the
        // other.
        subscriptions.push_back(controller->OnFareDueAsObservable().Subscribe([this](const int64_t& fare) {
            fares.push_back(fare);
            fareTimes.push_back(clock().Now());
        }));
        subscriptions.push_back(controller->OnFareTextAsObservable().Subscribe(
            [this](const glm::vec3& at) { texts.push_back(at); }));
        subscriptions.push_back(controller->OnGuestsExitedAsObservable().Subscribe(
            [this](const int& n) { exited.push_back(n); }));
    }
    engine::Transform& Point(engine::SceneObject& root, const char* name, glm::vec3 position) {
        engine::SceneObject& point = Make(name, &root);
        point.GetTransform().SetPosition(position);
        return point.GetTransform();
    }
    std::vector<Guest*> Walkers() const { return controller->Object().GetComponentsInChildren<Guest>(); }
    // Runs `seconds` of frames, noting the time each walker is first seen.
    void Watch(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so a quotient of 29.999 still runs 30
        // frames instead of 29.
        for (int frame = 0; frame < static_cast<int>(seconds / FrameSeconds + 0.5f); ++frame) {
            // Looking after each single frame catches short-lived walkers too. The time noted is
            // that of the frame in which a walker is first seen, hence the frame of slack in the
            // tests' limits.
            RunFrames(1);
            for (Guest* walker : Walkers())
                if (seen.insert(walker->LifeToken()).second) createdAt.push_back(clock().Now());
        }
    }

    ExitGuestsController* controller = nullptr;
    glm::vec3 exitPoint{0.0f}, destroyPoint{0.0f};
    std::vector<engine::Subscription> subscriptions;
    std::vector<int64_t> fares;
    std::vector<double> fareTimes;
    std::vector<glm::vec3> texts;
    std::vector<int> exited;
    // By life token: a new walker may reuse the address of one already gone.
    std::set<std::weak_ptr<void>, std::owner_less<>> seen;
    std::vector<double> createdAt;
};
}  // namespace

TEST_F(ExitGuestsControllerTest, FourRidersGiveFourWalkersAndFourFaresWithinTheExitDurationAndTheDelay) {
    Build();
    RunFrames(1);
    const double start = clock().Now();
    controller->ExitGondola(4);
    // The last rider may appear at 0.5 s and is paid 0.6 s later; two frames more cover the
    // rounding to frames.
    Watch(0.5f + 0.6f + 2 * FrameSeconds);
    ASSERT_EQ(createdAt.size(), 4u);
    for (double t : createdAt) EXPECT_LE(t - start, 0.5f + FrameSeconds + 1e-4f);
    // Round brackets make four fares of 10. Braces would make a list of the two values 4 and 10.
    EXPECT_EQ(fares, (std::vector<int64_t>(4, 10)));
    for (double t : fareTimes) EXPECT_LE(t - start, 0.5f + 0.6f + 2 * FrameSeconds);
    EXPECT_EQ(texts.size(), 4u) << "every walker lived longer than the delay";
    EXPECT_EQ(exited, (std::vector<int>{4}));
    for (Guest* walker : Walkers()) EXPECT_EQ(walker->GetTransform().LocalScale(), glm::vec3(2.0f));
}

TEST_F(ExitGuestsControllerTest, NoRidersMeansNothingAtAll) {
    Build();
    for (int count : {0, -3}) {
        controller->ExitGondola(count);
        // Far longer than exit duration and delay together, so a late walker or fare would have
        // been seen.
        Watch(3.0f);
        EXPECT_TRUE(createdAt.empty()) << count;
        EXPECT_TRUE(fares.empty());
        EXPECT_TRUE(texts.empty());
        EXPECT_TRUE(exited.empty());
    }
}

TEST_F(ExitGuestsControllerTest, RidersOfOneArrivalAppearSpreadOverTheExitDuration) {
    Build();
    RunFrames(1);
    const double start = clock().Now();
    controller->ExitGondola(20);
    Watch(1.0f);
    ASSERT_EQ(createdAt.size(), 20u);
    int late = 0;
    for (double t : createdAt) {
        EXPECT_LE(t - start, 0.5f + FrameSeconds + 1e-4f);
        // Adds one for each walker in the second half of the exit duration. From 4 to 16 of the 20
        // may fall there, which leaves room for an uneven spread but not for one burst at either
        // end.
        late += t - start > 0.25f;
    }
    EXPECT_GT(late, 3) << "not all at once";
    EXPECT_LT(late, 17);
}

// Nothing holds a fare back for another: each rider's text shows the delay after its walker appears,
// also when several riders leave in the same frame.
TEST_F(ExitGuestsControllerTest, EveryFareShowsTheDelayAfterItsWalkerAppearsHoweverCloseTheOthersAre) {
    Build();
    for (float exitDuration : {0.0f, 0.5f}) {
        SCOPED_TRACE(testing::Message() << "exit duration " << exitDuration);
        // Changed after Build, so the controller has to use the value in force when riders leave.
        parameters->_guestExitDuration = exitDuration;
        // `seen` is kept on purpose: walkers of the first round may still be under way and must
        // not be counted as new in the second.
        fares.clear(), fareTimes.clear(), createdAt.clear();
        controller->ExitGondola(6);
        Watch(exitDuration + 0.6f + 2 * FrameSeconds);
        ASSERT_EQ(createdAt.size(), 6u);
        ASSERT_EQ(fareTimes.size(), 6u);
        // One delay for all, so the n-th walker to appear is the n-th to be paid.
        for (size_t i = 0; i < createdAt.size(); ++i)
            EXPECT_NEAR(fareTimes[i] - createdAt[i], 0.6, FrameSeconds + 1e-6) << "rider " << i;
        if (exitDuration == 0.0f) {
            EXPECT_DOUBLE_EQ(fareTimes.front(), fareTimes.back()) << "all in one frame";
        }
    }
}

TEST_F(ExitGuestsControllerTest, FareTextStandsAtItsHeightAboveWorldZeroEvenOnRaisedGround) {
    Build(4.0f);
    controller->ExitGondola(3);
    std::vector<glm::vec3> walkerPositions;
    // The positions are taken at the moment a text is published, because the walkers move on and
    // would no longer stand under it at the end.
    subscriptions.push_back(controller->OnFareTextAsObservable().Subscribe([&](const glm::vec3&) {
        for (Guest* walker : Walkers()) walkerPositions.push_back(walker->GetTransform().Position());
    }));
    Watch(1.5f);
    ASSERT_EQ(texts.size(), 3u);
    for (glm::vec3 text : texts) {
        // With the ground at 4, a height counted from the walker would give about 7 instead of 3.
        EXPECT_FLOAT_EQ(text.y, 3.0f) << "the emit height, not the walker's height plus it";
        bool aboveAWalker = false;
        for (glm::vec3 walker : walkerPositions)
            aboveAWalker =
                aboveAWalker || (std::abs(walker.x - text.x) < 1e-4f && std::abs(walker.z - text.z) < 1e-4f);
        EXPECT_TRUE(aboveAWalker);
    }
    for (glm::vec3 walker : walkerPositions)
        EXPECT_NEAR(walker.y, 4.0f, 0.2f) << "walkers stand on the raised ground";
}

TEST_F(ExitGuestsControllerTest, WalkersHeadStraightForTheirGoalAndVanishWhenTheyReachIt) {
    // Without the noise, walkers start and end exactly at the two points, so goal and direction
    // can be compared directly.
    parameters->_guestExitPositionNoiseX = parameters->_guestExitPositionNoiseZ = 0.0f;
    parameters->_guestDestroyPositionNoiseX = parameters->_guestDestroyPositionNoiseZ = 0.0f;
    Build();
    controller->ExitGondola(3);
    Watch(0.5f + FrameSeconds);
    ASSERT_EQ(Walkers().size(), 3u);
    for (Guest* walker : Walkers()) {
        EXPECT_EQ(*walker->Agent().Destination(), destroyPoint) << "no lateral offset for leaving guests";
        const glm::vec3 way = glm::normalize(destroyPoint - exitPoint);
        // A dot product of 0.999 allows a deviation of about 2.5 degrees.
        EXPECT_GT(glm::dot(walker->GetTransform().Forward(), way), 0.999f) << "the root looks at the goal";
    }
    // These references turn false once their walker is destroyed, which plain pointers could not
    // show.
    std::vector<engine::Ref<Guest>> walkers;
    for (Guest* walker : Walkers()) walkers.emplace_back(walker);
    std::vector<glm::vec3> lastSeen(walkers.size());
    ASSERT_TRUE(RunUntil(
        [&] {
            bool allGone = true;
            for (size_t i = 0; i < walkers.size(); ++i)
                if (walkers[i]) {
                    allGone = false;
                    // Overwritten each time the walker is still there, so what remains is its
                    // place just before it vanished.
                    lastSeen[i] = walkers[i]->GetTransform().Position();
                }
            return allGone;
        },
        10.0f));
    for (glm::vec3 where : lastSeen) EXPECT_LT(glm::distance(where, destroyPoint), 2.0f + 0.1f);
    EXPECT_EQ(fares.size(), 3u);
}

TEST_F(ExitGuestsControllerTest, QuickWalkerShowsNoTextButItsFareIsStillDue) {
    parameters->_profitEffectDelay = 1.5f;
    parameters->_guestDestroyPositionNoiseZ = 0.0f;
    Build();
    // Has to follow Build, which sets the far destroy point.
    controller->_destroyPosition->SetPosition(exitPoint + glm::vec3(1, 0, 0));  // reached at once
    controller->ExitGondola(4);
    // Covers the full 1.5 s delay of the last rider, by which time the walkers are long gone: the
    // text needs a living walker, the fare does not.
    Watch(0.5f + 1.5f + 2 * FrameSeconds);
    EXPECT_EQ(createdAt.size(), 4u);
    EXPECT_TRUE(Walkers().empty());
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(fares, (std::vector<int64_t>(4, 10)));
}

TEST_F(ExitGuestsControllerTest, EachCallReportsItsRiderCount) {
    Build();
    controller->ExitGondola(3);
    controller->ExitGondola(0);
    controller->ExitGondola(2);
    // No frame has run, so the counts are reported within the calls themselves, in call order, and
    // the call with 0 adds no entry.
    EXPECT_EQ(exited, (std::vector<int>{3, 2}));
}
