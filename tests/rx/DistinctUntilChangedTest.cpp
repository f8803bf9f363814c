/*
 * Checks that DistinctUntilChanged drops an item equal to the one before it, both on a plain
 * stream and on the output of Select.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/rx/DistinctUntilChanged.h"
#include "engine/rx/EventStream.h"
#include "engine/rx/Select.h"

using engine::DistinctUntilChanged;
using engine::EventStream;
using engine::Select;
using engine::Subscription;

TEST(DistinctUntilChanged, PassesTheFirstItemAndThenOnlyChanges) {
    EventStream<bool> canAdd;
    std::vector<bool> received;
    Subscription subscription =
        DistinctUntilChanged(canAdd).Subscribe([&](const bool& v) { received.push_back(v); });
    for (bool v : {false, false, true, true, false, true}) canAdd.Publish(v);
    // Only neighbours are compared, so false and true pass again when they return: six items
    // become four.
    EXPECT_EQ(received, (std::vector<bool>{false, true, false, true}));
}

TEST(DistinctUntilChanged, ComposesWithSelectOverAFrameStream) {
    EventStream<int> frames;
    std::vector<int> received;
    Subscription subscription = DistinctUntilChanged(Select(frames, [](int frame) {
                                    // Frames 0 to 6 give 0, 0, 0, 1, 1, 1, 2, of which three
                                    // differ from their predecessor.
                                    return frame / 3;
                                })).Subscribe([&](const int& v) { received.push_back(v); });
    for (int frame = 0; frame < 7; ++frame) frames.Publish(frame);
    EXPECT_EQ(received, (std::vector<int>{0, 1, 2}));
}
