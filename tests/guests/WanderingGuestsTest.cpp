/*
 * Checks that WanderingGuests places its guests around its own position and sends them on when
 * they arrive. Each test builds the ground, makes the component through MakeWanderers and runs one
 * frame, which starts it, before reading Guests().
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/nav/NavAgent.h"
#include "guests/GuestWorld.h"
#include "guests/WanderingGuests.h"

namespace {
class WanderingGuestsTest : public GuestWorld {
protected:
    WanderingGuests& MakeWanderers(int count, glm::vec3 centre) {
        auto& object = Make("wanderers");
        object.GetTransform().SetPosition(centre);
        auto& wanderers = object.AddComponent<WanderingGuests>();
        wanderers.SetCount(count);
        return wanderers;
    }
};

TEST_F(WanderingGuestsTest, StartMakesTheGuestsInsideTheAreaEachWithItsOwnGoal) {
    BuildGround();
    WanderingGuests& wanderers = MakeWanderers(30, {4, 0, -3});
    RunFrames(1);
    ASSERT_EQ(wanderers.Guests().size(), 30u);
    std::set<std::pair<float, float>> goals;
    for (const auto& guest : wanderers.Guests()) {
        // Measured from the component's centre, so x may run from -6 to 14 here; the extra 1e-3
        // allows for float rounding.
        const glm::vec3 at = guest->GetTransform().Position() - glm::vec3(4, 0, -3);
        EXPECT_LE(std::abs(at.x), 10.0f + 1e-3f);
        EXPECT_LE(std::abs(at.z), 10.0f + 1e-3f);
        EXPECT_EQ(guest->GetTransform().Parent(), &wanderers.GetTransform());
        const auto goal = guest->Agent().Destination();
        ASSERT_TRUE(goal.has_value());
        goals.insert({goal->x, goal->z});
    }
    // The set drops equal pairs, so 30 entries mean that no two guests share a goal.
    EXPECT_EQ(goals.size(), 30u);
}

TEST_F(WanderingGuestsTest, AGuestThatArrivesIsSentOnToAnotherSpot) {
    BuildGround();
    WanderingGuests& wanderers = MakeWanderers(1, {0, 0, 0});
    RunFrames(1);
    Guest& guest = *wanderers.Guests().front();
    const glm::vec3 first = *guest.Agent().Destination();
    ASSERT_TRUE(RunUntil([&] { return *guest.Agent().Destination() != first; }, 20));
    // Zeroing y on both sides leaves height out of the distance.
    EXPECT_LE(glm::distance(guest.GetTransform().Position() * glm::vec3(1, 0, 1), first * glm::vec3(1, 0, 1)),
              1.0f)
        << "sent on from where the first goal was";
}
}  // namespace
