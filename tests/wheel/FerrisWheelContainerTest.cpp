/*
 * Tests how a wheel hangs gondolas in slots around its rim, reports them entering and leaving the
 * boarding window, colours them, merges them and hands them to another wheel. The event tests
 * share one path: Listen subscribes to both streams, then FrameAt turns the wheel, runs a frame
 * and returns what the callbacks recorded in the fixture. Since events describe a change between
 * two frames, a test first runs a frame to set the starting angle and then looks at the next one.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Assert.h"
#include "support/DeathTests.h"
#include "util/MiscUtil.h"
#include "wheel/WheelWorld.h"

namespace {
// Shifted colours go through float hue conversions, so they are compared with a tolerance; colours
// that are merely stored are compared exactly with EXPECT_EQ instead.
void ExpectNear(glm::vec4 actual, glm::vec4 expected) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "channel " << i;
}

class FerrisWheelContainerTest : public WheelWorld {
protected:
    // Records the slot indices of the gondolas each stream delivers.
    struct Passages {
        std::vector<int> arrived, departed;
    };

    // The callbacks capture this and a reference to the wheel, so both must outlive the
    // subscriptions. The bag is declared after passages and is therefore destroyed before it.
    void Listen(FerrisWheelContainer& wheel) {
        // Looks the gondola up in the wheel's list at the moment of the event, so the index is the
        // slot it holds then; -1 marks a gondola that is not on the list.
        auto slotOf = [&wheel](Gondola* gondola) {
            const auto& list = wheel.GetAllGondolas();
            for (std::size_t i = 0; i < list.size(); ++i)
                if (list[i].Get() == gondola) return static_cast<int>(i);
            return -1;
        };
        bag.Add(wheel.OnArriveGondolaAsObservable().Subscribe(
            [this, slotOf](Gondola* g) { passages.arrived.push_back(slotOf(g)); }));
        bag.Add(wheel.OnDepartGondolaAsObservable().Subscribe(
            [this, slotOf](Gondola* g) { passages.departed.push_back(slotOf(g)); }));
    }

    // One frame with the wheel standing at `angle`, and what it published.
    Passages FrameAt(FerrisWheelContainer& wheel, float angle) {
        // Cleared before the turn, so the returned copy holds the events of this frame and none
        // from earlier ones.
        passages = {};
        wheel.MoveRotation(angle, false);
        RunFrames(1);
        return passages;
    }

    // The gondolas are added before the wheel's first frame; the frame at the end lets it start
    // before the test goes on.
    FerrisWheelContainer& WheelWithGondolas(int count, WheelSpec spec = {}) {
        FerrisWheelContainer& wheel = BuildWheel(spec);
        for (int i = 0; i < count; ++i) wheel.AddGondola(false);
        RunFrames(1);
        return wheel;
    }

    Passages passages;
    engine::SubscriptionBag bag;
};
}  // namespace

// Eight slots share a full turn, so neighbours are 360 / 8 = 45 degrees apart, and slot 3 sits at
// 3 * -45 = -135.
TEST_F(FerrisWheelContainerTest, SlotAnglesStepBackwardsAroundTheWheel) {
    FerrisWheelContainer& wheel = BuildWheel();
    const float expected[] = {0, -45, -90, -135, -180, -225, -270, -315};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(wheel.GetPreferredArmAngleOfIndex(i), expected[i]) << i;
    EXPECT_EQ(wheel.MaxGondolaCount(), 8);
    EXPECT_EQ(wheel.RotationSpeed(), 36.0f);
}

TEST_F(FerrisWheelContainerTest, StartHangsOneDrawnArmPerSlotAndGondolasOwnArmsAreNotDrawn) {
    FerrisWheelContainer& wheel = BuildWheel();
    wheel.AddGondola(false);
    RunFrames(1);
    std::vector<GondolaArm*> arms = wheel.Wheel()->Object().GetComponentsInChildren<GondolaArm>();
    // Eight drawn arms, one for each slot, plus the undrawn arm that belongs to the single
    // gondola.
    ASSERT_EQ(arms.size(), 9u);
    GondolaArm* own = wheel.GetAllGondolas()[0]->Arm.Get();
    std::set<int> drawnSlots;
    for (GondolaArm* arm : arms) {
        const bool drawn = arm->Object().GetComponentInChildren<engine::Renderer>()->Enabled();
        EXPECT_EQ(drawn, arm != own);
        const glm::quat q = arm->GetTransform().LocalRotation();
        // For a turn about z, atan2(z, w) is half the angle, hence the doubling. Dividing by 45
        // and rounding gives the slot step, and the modulo folds a value just under 360 degrees,
        // which rounds to 8, back to 0. The set then reaches size 8 only if no two drawn arms
        // share a direction.
        const float degrees = MiscUtil::UnsignedDegrees(glm::degrees(2.0f * std::atan2(q.z, q.w)));
        if (drawn) drawnSlots.insert(static_cast<int>(std::lround(degrees / 45.0f)) % 8);
    }
    EXPECT_EQ(drawnSlots.size(), 8u);
}

TEST_F(FerrisWheelContainerTest, NewGondolasHangAtTheirSlotsOnTheRim) {
    FerrisWheelContainer& wheel = WheelWithGondolas(3);
    // The rim has radius 8 around (0, 12). Slot 1 at -45 degrees is 8 * sin 45 = 5.65685 to the
    // right and as much above the centre, at 17.65685.
    const glm::vec3 expected[] = {{0, 20, 0}, {5.65685f, 17.65685f, 0}, {8, 12, 0}};
    for (int i = 0; i < 3; ++i) {
        Gondola& gondola = *wheel.GetAllGondolas()[i];
        EXPECT_LT(glm::length(gondola.GetTransform().Position() - expected[i]), 1e-3f) << i;
        EXPECT_EQ(&gondola.GetTransform().Parent()->Object(),
                  &wheel.Object().GetTransform().Child(2)->Object());
    }
    EXPECT_EQ(wheel.GondolasCount(), 3);
}

TEST_F(FerrisWheelContainerTest, BoardingWindowReportsEntriesAndExitsOfSlotAnglesWithBothEndsInside) {
    // Slots at 0, 315, 270, 225, 180, 135, 90 and 45 degrees; with R = 30 the window is [165, 195].
    struct Case {
        const char* name;
        float from, to;
        std::vector<int> arrived, departed;
    };
    // A slot's place is the wheel angle plus its own angle, modulo 360, and both window ends count
    // as inside. In the first case slot 7 goes from 150 + 45 = 195, still inside, to 210, while
    // slot 0 reaches 165. With the wheel at 704.5, slot 4 is at 884.5 - 720 = 164.5, just outside,
    // and half a degree later it enters. A jump from 160 to 200 has neither end inside and reports
    // nothing.
    const std::vector<Case> cases = {
        {"slot 0 onto lo while slot 7 leaves hi", 150, 165, {0}, {7}},
        {"standing still", 165, 165, {}, {}},
        {"slot 0 off hi", 195, 196, {}, {0}},
        {"inside throughout", 170, 190, {}, {}},
        {"jump over the window", 160, 200, {}, {}},
        {"gondola 1 at 315 enters", 209, 210, {1}, {}},
        {"unwrapped angles past a full turn", 704.5f, 705, {4}, {}},
        {"turning backwards", 166, 164, {}, {0}},
    };
    FerrisWheelContainer& wheel = WheelWithGondolas(8);
    parameters->_gondolaBoardingRangeDegrees = 30.0f;
    Listen(wheel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The events of this frame are dropped; it sets which slots count as inside before the
        // observed move.
        FrameAt(wheel, c.from);
        const Passages seen = FrameAt(wheel, c.to);
        EXPECT_EQ(seen.arrived, c.arrived);
        EXPECT_EQ(seen.departed, c.departed);
    }
}

TEST_F(FerrisWheelContainerTest, AGondolaNeverArrivesAndDepartsInOneFrameAndPassesOncePerTurn) {
    FerrisWheelContainer& wheel = WheelWithGondolas(8);
    Listen(wheel);
    for (float step : {7.0f, 29.0f, 13.5f}) {
        SCOPED_TRACE(step);
        std::vector<int> arrivals(8), departures(8);
        float angle = 0.0f;
        // Brings the wheel back to 0 after the previous step size, and its events are left out of
        // the counts.
        FrameAt(wheel, angle);
        // 720 degrees are two full turns, hence two arrivals per slot. The last frame may
        // overshoot a little: steps of 29 end at 725.
        while (angle < 720.0f) {
            angle += step;
            const Passages seen = FrameAt(wheel, angle);
            for (int slot : seen.arrived) {
                ++arrivals[slot];
                EXPECT_EQ(std::count(seen.departed.begin(), seen.departed.end(), slot), 0) << "slot " << slot;
            }
            for (int slot : seen.departed) ++departures[slot];
        }
        for (int slot = 0; slot < 8; ++slot) {
            EXPECT_EQ(arrivals[slot], 2) << "slot " << slot;
            EXPECT_GE(departures[slot], 1) << "slot " << slot;
        }
    }
}

TEST_F(FerrisWheelContainerTest, WheelWithoutGondolasPublishesNothing) {
    FerrisWheelContainer& wheel = WheelWithGondolas(0);
    Listen(wheel);
    for (float angle = 0.0f; angle < 400.0f; angle += 10.0f) FrameAt(wheel, angle);
    EXPECT_TRUE(passages.arrived.empty());
    EXPECT_TRUE(passages.departed.empty());
}

TEST_F(FerrisWheelContainerTest, ColoursFollowTheHueGradationFromTheInitialColour) {
    FerrisWheelContainer& wheel = WheelWithGondolas(3);
    // A twelfth of the hue circle backwards, 30 degrees. The third colour is checked against the
    // second, because the shift builds on the gondola before.
    const float step = -1.0f / 12.0f;
    const auto& list = wheel.GetAllGondolas();
    EXPECT_EQ(list[0]->Color(), parameters->_initialGondolaColor);
    ExpectNear(list[1]->Color(), MiscUtil::ShiftHue(parameters->_initialGondolaColor, step));
    ExpectNear(list[2]->Color(), MiscUtil::ShiftHue(list[1]->Color(), step));
    // A colour passed in by the caller is taken exactly as given, without any hue shift.
    wheel.AddGondola({0.1f, 0.9f, 0.2f, 1.0f}, false);
    EXPECT_EQ(wheel.GetAllGondolas()[3]->Color(), glm::vec4(0.1f, 0.9f, 0.2f, 1.0f));
}

TEST_F(FerrisWheelContainerTest, AfterAMergeTheNextGondolaTakesTheFreedSlotAndContinuesFromTheSurvivor) {
    FerrisWheelContainer& wheel = WheelWithGondolas(5);
    // Index 2 survives the merge and becomes the last gondola. The next one is shifted one hue
    // step from it, which is how the old fourth got its colour, so the two must match.
    const glm::vec4 oldFourth = wheel.GetAllGondolas()[3]->Color();
    wheel.MergeGondolas({2, 3, 4});
    EXPECT_EQ(wheel.GondolasCount(), 3);
    wheel.AddGondola(false);
    Gondola& added = *wheel.GetAllGondolas()[3];
    ExpectNear(added.Color(), oldFourth);
    EXPECT_LT(glm::length(added.GetTransform().Position() - glm::vec3(5.65685f, 6.34315f, 0)), 1e-3f)
        << "slot 3 at -135 degrees";
}

using FerrisWheelContainerDeathTest = FerrisWheelContainerTest;

// GoogleTest runs suites whose names end in DeathTest before the others, which is what the fixture
// alias is for. The failing merge runs in a child process, so the wheel here still has its four
// gondolas at the end. Valid indices are 0 to 3, which makes 4 the first one out of range.
TEST_F(FerrisWheelContainerDeathTest, MergeIndicesOutOfRangeOrRepeatedStopAtTheMerge) {
    SKIP_UNLESS_PRECONDITIONS_STOP();
    FerrisWheelContainer& wheel = WheelWithGondolas(4);
    struct Case {
        std::vector<int> indices;
        const char* says;
    };
    const Case cases[] = {
        {{1, 2, 4}, "a merge index names no gondola of the wheel"},
        {{-1, 0, 1}, "a merge index names no gondola of the wheel"},
        {{1, 3, 1}, "a gondola cannot be merged into itself"},
    };
    for (const Case& c : cases) EXPECT_DEATH_IF_SUPPORTED(wheel.MergeGondolas(c.indices), c.says);
    EXPECT_EQ(wheel.GondolasCount(), 4);
}

TEST_F(FerrisWheelContainerTest, WeightValuesReachEveryGondolaAlsoThoseConnectedBeforeStart) {
    FerrisWheelContainer& wheel = BuildWheel();
    wheel.AddGondola(false);
    wheel.AddGondola(false);
    // Set before the first frame, so the gondolas already connected keep the old distance of 3
    // until the wheel starts and passes the new value on.
    wheel.SetWeightDistance(4.0f);
    const engine::Transform& weight = wheel.GetAllGondolas()[0]->Weight()->GetTransform();
    EXPECT_EQ(weight.LocalPosition().y, -3.0f) << "connected with the values of then";
    RunFrames(1);
    for (const auto& gondola : wheel.GetAllGondolas())
        EXPECT_EQ(gondola->Weight()->GetTransform().LocalPosition().y, -4.0f);
    // After the start a change applies at once, without another frame. The scale is the diameter,
    // 2 * 1.5 = 3, and the distance set earlier must survive the radius change.
    wheel.SetWeightRadius(1.5f);
    for (const auto& gondola : wheel.GetAllGondolas()) {
        EXPECT_EQ(gondola->Weight()->GetTransform().LocalScale(), glm::vec3(3.0f));
        EXPECT_EQ(gondola->Weight()->GetTransform().LocalPosition().y, -4.0f);
    }
}

TEST_F(FerrisWheelContainerTest, GondolasMovedToAnotherWheelKeepTheirColoursAndOrderAndHangThere) {
    FerrisWheelContainer& first = WheelWithGondolas(3);
    FerrisWheelContainer& second = BuildWheel({.slots = 12, .radius = 10.0f, .center = {40, 14, 0}});
    second.MoveRotation(90.0f, false);
    std::vector<Gondola*> moved;
    std::vector<glm::vec4> colours;
    // Walks the first wheel's own list while connecting its gondolas elsewhere. That works because
    // connecting does not take them off this list, as the count of 3 below confirms; if it did,
    // the loop would be iterating over a changing container.
    for (const auto& gondola : first.GetAllGondolas()) {
        moved.push_back(gondola.Get());
        colours.push_back(gondola->Color());
        second.ConnectGondola(gondola.Get(), false);
    }
    ASSERT_EQ(second.GondolasCount(), 3);
    EXPECT_EQ(first.GondolasCount(), 3) << "the old wheel is left as it was";
    for (int i = 0; i < 3; ++i) {
        Gondola& gondola = *second.GetAllGondolas()[i];
        EXPECT_EQ(&gondola, moved[i]);
        EXPECT_EQ(gondola.Color(), colours[i]);
        EXPECT_TRUE(gondola.Arm->GetTransform().IsChildOf(second.Wheel()->GetTransform()));
    }
    RunSeconds(1.0f);
    for (const auto& gondola : second.GetAllGondolas()) EXPECT_LT(PivotGap(*gondola), 0.01f);
    // Slot 0 of the second wheel, turned to 90 degrees, is on its left.
    EXPECT_LT(glm::length(second.GetAllGondolas()[0]->GetTransform().Position() - glm::vec3(30, 14, 0)),
              0.01f);
}
