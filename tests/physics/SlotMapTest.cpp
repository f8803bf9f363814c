/*
 * Checks that a slot map handle stops working once its value is removed, even when a new value
 * takes over the slot.
 */
#include <gtest/gtest.h>

#include "engine/physics/SlotMap.h"

namespace {
struct ThingTag;
using Things = engine::SlotMap<int, ThingTag>;
}  // namespace

TEST(SlotMap, RemovedHandleStaysStaleAfterItsSlotIsReused) {
    Things things;
    const Things::Id first = things.Insert(std::make_unique<int>(1));
    ASSERT_NE(things.Remove(first), nullptr);
    const Things::Id second = things.Insert(std::make_unique<int>(2));

    // The index is the same, so something else in the handle must tell old from new.
    EXPECT_EQ(second.index, first.index);
    EXPECT_EQ(things.Find(first), nullptr);
    ASSERT_NE(things.Find(second), nullptr);
    EXPECT_EQ(*things.Find(second), 2);
    EXPECT_EQ(things.Remove(first), nullptr);
    EXPECT_EQ(things.Size(), 1u);
}

TEST(SlotMap, DefaultHandleFindsNothing) {
    Things things;
    things.Insert(std::make_unique<int>(1));
    EXPECT_TRUE(Things::Id{}.IsNull());
    EXPECT_EQ(things.Find(Things::Id{}), nullptr);
}
