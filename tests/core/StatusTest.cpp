/*
 * Checks the two kinds of outcome a call can return: a status that is fine or carries a line of
 * text, and a result that holds a value or the reason there is none. Two small helpers halve a
 * number and chain the halving, so a failure in the inner call has to travel out through the outer
 * one's return type.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Status.h"

namespace {
engine::Result<int> Halve(int value) {
    if (value % 2 != 0) return engine::Status::Fail(std::to_string(value) + " is odd");
    return value / 2;
}

engine::Status HalveTwice(int value, int& out) {
    const engine::Result<int> once = Halve(value);
    if (!once) return once.ToStatus();
    const engine::Result<int> twice = Halve(*once);
    if (!twice) return twice.ToStatus();
    // Written only after both halvings worked: 12 gives 6 and then 3, while 6 gives 3 and then
    // fails, so out keeps what it had.
    out = *twice;
    return engine::Status::Ok();
}
}  // namespace

TEST(Status, AFailureCarriesItsLineAndAnOkHasNone) {
    EXPECT_TRUE(engine::Status::Ok());
    EXPECT_EQ(engine::Status::Ok().Error(), "");
    EXPECT_TRUE(engine::Status().IsOk()) << "a default status is fine";
    const engine::Status failed = engine::Status::Fail("r.json: cannot be written (No space left on device)");
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.Error(), "r.json: cannot be written (No space left on device)");
    EXPECT_FALSE(engine::Status::Fail("")) << "a failure without words is still a failure";
}

TEST(Result, HoldsAValueOrTheReasonThereIsNoneAndPassesTheReasonOn) {
    int out = 0;
    EXPECT_TRUE(HalveTwice(12, out));
    EXPECT_EQ(out, 3);
    const engine::Status odd = HalveTwice(6, out);
    EXPECT_FALSE(odd);
    EXPECT_EQ(odd.Error(), "3 is odd") << "the inner call's line reaches the caller unchanged";
    EXPECT_EQ(out, 3) << "a failed call leaves the output alone";

    engine::Result<std::unique_ptr<int>> owned = std::make_unique<int>(7);
    ASSERT_TRUE(owned);
    // Value is called on an rvalue so that the pointer moves out, since a unique_ptr cannot be
    // copied.
    std::unique_ptr<int> taken = std::move(owned).Value();
    EXPECT_EQ(*taken, 7) << "a move-only value can be taken out";
}
