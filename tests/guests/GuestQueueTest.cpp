/*
 * Exercises a line of waiting guests from filling to boarding. Setting a capacity lets guests be
 * generated one per interval, each walking to its own slot; a boarding request then takes guests
 * from the head of the line, and those left move up on the next frame. The fixture builds an
 * entry, a line top and an entrance on flat ground, and its helpers fill the line or push a guest
 * out of place. Tests often copy the line before a request, since the queue changes the original.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "engine/nav/NavAgent.h"
#include "guests/GuestQueue.h"
#include "guests/GuestWorld.h"

using engine::Ref;

namespace {
class GuestQueueTest : public GuestWorld {
protected:
    GuestQueueTest() {
        BuildGround();
        engine::SceneObject& root = Make("Queue");
        queue = &root.AddComponent<GuestQueue>();
        queue->_instantiatePosition = &Point(root, "Entry", entry);
        queue->_queueTopPosition = &Point(root, "Top", top);
        queue->_enterPosition = &Point(root, "Entrance", entrance);
    }

    engine::Transform& Point(engine::SceneObject& root, const char* name, glm::vec3 position) {
        engine::SceneObject& point = Make(name, &root);
        point.GetTransform().SetPosition(position);
        return point.GetTransform();
    }
    const std::vector<Ref<Guest>>& Line() const { return queue->WaitingGuests(); }
    // True for an empty line too, so callers that need guests must check the size as well, as
    // FillLine does. A guest whose path is still being planned counts as not arrived.
    bool AllInTheirSlots() const {
        for (const Ref<Guest>& guest : Line())
            if (!guest->HasReachedDestination(0.1f)) return false;
        return true;
    }
    // Opens the queue for `count` guests and waits until they all stand in their slots.
    void FillLine(int count) {
        // Returns nothing because fatal assertions are only allowed in void functions. It works on
        // a line that is empty or shorter than the count; a longer one would never shrink to it
        // and the wait would run out.
        queue->SetQueueCapacity(count);
        ASSERT_TRUE(
            RunUntil([&] { return static_cast<int>(Line().size()) == count && AllInTheirSlots(); }, 20.0f));
    }
    // Sends one waiting guest well away from its slot; it walks back from the next frame on.
    void PushAside(int index) {
        engine::Transform& guest = Line()[index]->GetTransform();
        // Eight units is well past the 2 unit radius checked below, so the guest is surely out of
        // its slot when the next request comes.
        guest.SetPosition(guest.Position() + glm::vec3(8, 0, 0));
        RunFrames(1);
        ASSERT_FALSE(Line()[index]->HasReachedDestination(2.0f));
    }
    // Counts guest objects beneath the queue rather than entries in the line, so guests that have
    // left the line can be watched until they are destroyed.
    int GuestsUnderTheQueue() const {
        return static_cast<int>(queue->Object().GetComponentsInChildren<Guest>().size());
    }

    const glm::vec3 entry{-4, 0, -14};
    const glm::vec3 top{0, 0, 5};
    const glm::vec3 entrance{0, 0, 10};
    GuestQueue* queue = nullptr;
};
}  // namespace

TEST_F(GuestQueueTest, ClosedQueueNeverGenerates) {
    RunSeconds(5.0f);
    EXPECT_EQ(queue->Capacity(), 0);
    EXPECT_TRUE(Line().empty());
    EXPECT_EQ(GuestsUnderTheQueue(), 0);
}

TEST_F(GuestQueueTest, OpenedQueueFillsOneGuestPerIntervalAndStopsAtItsCapacity) {
    RunFrames(1);
    queue->SetQueueCapacity(10);
    const float openedAt = clock().Now();
    std::vector<float> generatedAt;
    // The time limit ends the loop if generation stalls; the size check after it then reports the
    // failure.
    while (generatedAt.size() < 10 && clock().Now() < 10.0f) {
        RunFrames(1);
        if (Line().size() > generatedAt.size()) generatedAt.push_back(clock().Now());
        // One time is noted per frame at most, so two guests arriving together would leave the
        // line longer than the list and fail here.
        ASSERT_EQ(Line().size(), generatedAt.size()) << "at most one guest per frame";
    }
    ASSERT_EQ(generatedAt.size(), 10u);
    EXPECT_LE(generatedAt[0] - openedAt, FrameSeconds + 1e-4f) << "the first comes at once";
    for (size_t i = 1; i < generatedAt.size(); ++i)
        EXPECT_GE(generatedAt[i] - generatedAt[i - 1], 0.5f - 1e-4f) << i;
    // Ten guests have nine gaps between them, and nine times 0.5 s is 4.5 s. The upper bound
    // grants one frame of delay for each guest.
    EXPECT_GE(generatedAt[9] - generatedAt[0], 4.5f - 1e-4f);
    EXPECT_LE(generatedAt[9] - generatedAt[0], 4.5f + 10 * FrameSeconds);
    RunSeconds(5.0f);
    EXPECT_EQ(Line().size(), 10u) << "no eleventh while nobody leaves";
    EXPECT_EQ(GuestsUnderTheQueue(), 10);
}

TEST_F(GuestQueueTest, NewGuestAppearsAroundTheEntryAndIsSentToItsSlotThatSameFrame) {
    queue->SetQueueCapacity(4);
    size_t seen = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The condition runs after each frame, so a guest is examined on the frame it joins,
            // before it has walked far from the entry. The 0.1 added to the spread leaves room for
            // that little movement.
            if (Line().size() > seen) {
                const Guest& guest = *Line()[seen];
                const glm::vec3 where = guest.GetTransform().Position();
                EXPECT_LE(std::abs(where.x - entry.x), 3.0f + 0.1f);
                EXPECT_LE(std::abs(where.z - entry.z), 1.0f + 0.1f);
                EXPECT_EQ(guest.GetTransform().LocalScale(), glm::vec3(2.0f));
                EXPECT_EQ(*guest.Agent().Destination(), queue->SlotPosition(static_cast<int>(seen)) +
                                                            glm::vec3(guest.PositionXNoise(), 0, 0));
                ++seen;
            }
            return seen == 4;
        },
        5.0f));
    // Slots are 1.5 apart and run back along negative Z from the top, so slot 3 is 4.5 behind it,
    // at z = 0.5.
    EXPECT_EQ(queue->SlotPosition(3), top + glm::vec3(0, 0, -4.5f));
}

TEST_F(GuestQueueTest, WaitingGuestsStandInALineBesideTheirSlotsByTheirOwnOffset) {
    FillLine(5);
    for (int i = 0; i < 5; ++i) {
        const Guest& guest = *Line()[i];
        const glm::vec3 spot = queue->SlotPosition(i) + glm::vec3(guest.PositionXNoise(), 0, 0);
        EXPECT_LT(glm::distance(guest.GetTransform().Position(), spot), 0.15f) << i;
    }
}

TEST_F(GuestQueueTest, ZeroOrNegativeRequestsTakeNobody) {
    FillLine(5);
    // A copy, because Line() refers to the queue's own list and would otherwise be compared with
    // itself.
    const std::vector<Ref<Guest>> before = Line();
    for (int count : {0, -1, -100}) {
        EXPECT_EQ(queue->PutGuestsOnGondolaIfExist(count), 0) << count;
        EXPECT_EQ(Line(), before);
    }
}

TEST_F(GuestQueueTest, OnlyThePrefixOfGuestsStandingInTheirSlotsIsTaken) {
    struct Case {
        int walking;  // index of the guest pushed out of its slot, -1 for none
        int requested;
        int taken;
    };
    // Boarding stops at the first guest out of its slot. With guest 1 walking and three requested,
    // only guest 0 goes, although guest 2 stands ready behind. With guest 3 walking, a request for
    // three is met in full and one for five still yields three. The last case asks for nine and
    // gets the five there are.
    const Case cases[] = {{1, 3, 1}, {0, 3, 0}, {3, 3, 3}, {3, 5, 3}, {-1, 2, 2}, {-1, 9, 5}};
    for (const Case& c : cases) {
        FillLine(5);
        if (c.walking >= 0) PushAside(c.walking);
        const std::vector<Ref<Guest>> before = Line();
        EXPECT_EQ(queue->PutGuestsOnGondolaIfExist(c.requested), c.taken) << c.walking << ", " << c.requested;
        const std::vector<Ref<Guest>> rest(before.begin() + c.taken, before.end());
        EXPECT_EQ(Line(), rest) << "the heads leave, the others keep their order";
        // Empties the scene for the next case.
        queue->SetQueueCapacity(0);
        ASSERT_TRUE(RunUntil(
            [&] {
                // With the capacity at zero no newcomers arrive, but the guest pushed aside needs
                // time to walk back. Asking again on each frame releases the rest as soon as they
                // are in place, and the wait also lasts until the released ones are gone.
                queue->PutGuestsOnGondolaIfExist(10);
                return Line().empty() && GuestsUnderTheQueue() == 0;
            },
            20.0f));
    }
}

TEST_F(GuestQueueTest, AfterAReleaseTheRestMoveUpToTheFreedSlotsInTheNextFrame) {
    FillLine(6);
    const std::vector<Ref<Guest>> before = Line();
    ASSERT_EQ(queue->PutGuestsOnGondolaIfExist(2), 2);
    // No frame has run since the release, so the guest now at index 0 is still bound for slot 2,
    // its old place.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(*Line()[i]->Agent().Destination(),
                  queue->SlotPosition(i + 2) + glm::vec3(Line()[i]->PositionXNoise(), 0, 0))
            << "not before the next frame";
    // The queue hands out the new slots during its frame update; after this one frame each guest
    // is aimed two slots further forward.
    RunFrames(1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Line()[i], before[i + 2]);
        EXPECT_EQ(*Line()[i]->Agent().Destination(),
                  queue->SlotPosition(i) + glm::vec3(Line()[i]->PositionXNoise(), 0, 0));
    }
}

TEST_F(GuestQueueTest, RequestForMoreThanTheLineHoldsTakesTheWholeLine) {
    FillLine(4);
    EXPECT_EQ(queue->PutGuestsOnGondolaIfExist(10), 4);
    EXPECT_TRUE(Line().empty());
}

TEST_F(GuestQueueTest, LoweringTheCapacityRemovesNobodyAndOnlyPausesGeneration) {
    FillLine(6);
    queue->SetQueueCapacity(2);
    RunSeconds(2.0f);
    EXPECT_EQ(Line().size(), 6u);
    // Taking five of six leaves one, below the new capacity of 2, so generation resumes. Two
    // seconds would be enough for several more guests at 0.5 s each, yet only one may come.
    ASSERT_EQ(queue->PutGuestsOnGondolaIfExist(5), 5);
    RunSeconds(2.0f);
    EXPECT_EQ(Line().size(), 2u) << "back to the new capacity, no further";
}

TEST_F(GuestQueueTest, ReleasedGuestsWalkToTheEntranceWithoutOffsetAndVanishThere) {
    FillLine(3);
    // Closing the queue first keeps newcomers out; otherwise the count of guest objects at the end
    // could not fall to zero.
    queue->SetQueueCapacity(0);
    std::vector<Ref<Guest>> released = Line();
    ASSERT_EQ(queue->PutGuestsOnGondolaIfExist(3), 3);
    for (const Ref<Guest>& guest : released) EXPECT_EQ(*guest->Agent().Destination(), entrance);
    std::vector<glm::vec3> lastSeen(3);
    ASSERT_TRUE(RunUntil(
        [&] {
            bool allGone = true;
            for (size_t i = 0; i < released.size(); ++i) {
                if (!released[i]) continue;
                allGone = false;
                lastSeen[i] = released[i]->GetTransform().Position();
            }
            return allGone;
        },
        15.0f));
    for (glm::vec3 where : lastSeen) EXPECT_LT(glm::distance(where, entrance), 2.0f + 0.1f);
    EXPECT_EQ(GuestsUnderTheQueue(), 0);
}

TEST_F(GuestQueueTest, GenerationIntervalIsReadOnceWhenTheQueueStarts) {
    // This frame lets the queue start and read the interval of 0.5 s before the parameter changes.
    // At 3 s apart, four guests would need at least 9 s; at 0.5 s they fit into the 2 s below.
    RunFrames(1);
    parameters->_guestGenerationInterval = 3.0f;
    queue->SetQueueCapacity(4);
    RunSeconds(2.0f);
    EXPECT_EQ(Line().size(), 4u) << "still one per 0.5 s";
}
