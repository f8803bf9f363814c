/*
 * Checks that handles into a slot map find their own object and nothing else. A handle pairs a
 * slot index with a generation, and reusing a slot changes the generation, so older handles stop
 * matching. The last test uses eight-bit generations to reach the point where a slot must be given
 * up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/SlotMap.h"

namespace {
// Declared but never defined: it serves only as a type argument.
struct ThingTag;
using Things = engine::SlotMap<int, ThingTag>;
// Generations of eight bits run out after 255 reuses of a slot, which a test can reach.
using ShortLivedThings = engine::SlotMap<int, ThingTag, std::uint8_t>;
}  // namespace

TEST(SlotMap, ASlotReusedAfterARemovalGetsANewGenerationAndTheOldHandleStaysStale) {
    Things things;
    const Things::Id first = things.Insert(std::make_unique<int>(1));
    ASSERT_NE(things.Remove(first), nullptr);
    const Things::Id second = things.Insert(std::make_unique<int>(2));

    EXPECT_EQ(second.index, first.index);
    EXPECT_NE(second.generation, first.generation);
    EXPECT_EQ(things.Find(first), nullptr);
    EXPECT_FALSE(things.Contains(first));
    ASSERT_NE(things.Find(second), nullptr);
    EXPECT_EQ(*things.Find(second), 2);
    EXPECT_EQ(things.Get(second), 2);
    EXPECT_EQ(things.Remove(first), nullptr) << "a stale handle removes nothing";
    EXPECT_EQ(things.Size(), 1u);
}

TEST(SlotMap, DefaultAndOutOfRangeHandlesFindNothing) {
    Things things;
    Things::Id outOfRange = things.Insert(std::make_unique<int>(1));
    // Keeps the generation of a live handle but points past the single slot, so the index itself
    // has to be range-checked.
    outOfRange.index = 7;
    EXPECT_TRUE(Things::Id{}.IsNull());
    EXPECT_EQ(things.Find(Things::Id{}), nullptr);
    EXPECT_EQ(things.Find(outOfRange), nullptr);
    EXPECT_EQ(things.Remove(Things::Id{}), nullptr);
}

TEST(SlotMap, ForEachVisitsTheLiveObjectsInSlotOrderWithTheirHandles) {
    Things things;
    std::vector<Things::Id> ids;
    for (int i = 0; i < 4; ++i) ids.push_back(things.Insert(std::make_unique<int>(i)));
    things.Remove(ids[1]);
    std::vector<int> seen;
    things.ForEach([&](Things::Id id, int& value) {
        // The handle passed to the visitor must lead back to the very same object, not merely to
        // an equal value.
        EXPECT_EQ(things.Find(id), &value);
        seen.push_back(value);
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 3}));
}

TEST(SlotMap, ASlotWhoseGenerationsRanOutIsRetiredSoNoStaleHandleEverNamesANewerObject) {
    ShortLivedThings things;
    std::vector<ShortLivedThings::Id> issued;
    // Generations start at 1, so 255 rounds of insert and remove use up 1 to 255 in slot 0.
    for (int round = 0; round < std::numeric_limits<std::uint8_t>::max(); ++round) {
        issued.push_back(things.Insert(std::make_unique<int>(round)));
        ASSERT_EQ(issued.back().index, 0u) << "the freed slot is reused while it has generations left";
        things.Remove(issued.back());
    }
    EXPECT_EQ(issued.back().generation, std::numeric_limits<std::uint8_t>::max());

    // Slot 0 is free but has no generation left, so the map opens slot 1 and starts it at
    // generation 1.
    const ShortLivedThings::Id next = things.Insert(std::make_unique<int>(-1));
    EXPECT_EQ(next.index, 1u) << "the worn-out slot is not handed out again";
    EXPECT_EQ(next.generation, 1u);
    for (const ShortLivedThings::Id& stale : issued) EXPECT_EQ(things.Find(stale), nullptr);
    // Had the worn-out counter wrapped round to 0, this handle would match slot 0.
    EXPECT_EQ(things.Find(ShortLivedThings::Id{0, 0}), nullptr);
    EXPECT_EQ(things.Size(), 1u);
}
