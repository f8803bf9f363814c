/*
 * Checks an operator that turns a stream of items into pairs of the previous and the current one.
 * The previous item belongs to each subscription, not to the pairs object that subscribers share.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/rx/EventStream.h"
#include "engine/rx/Pairwise.h"

using engine::EventStream;
using engine::Pairwise;
using engine::Subscription;

TEST(Pairwise, PairsEachItemWithThePreviousOneFromTheSecondOn) {
    EventStream<float> angles;
    std::vector<std::pair<float, float>> received;
    Subscription subscription =
        Pairwise(angles).Subscribe([&](const std::pair<float, float>& pair) { received.push_back(pair); });
    angles.Publish(10.0f);
    EXPECT_TRUE(received.empty());
    angles.Publish(20.0f);
    // Equal neighbours still make a pair, so four items give three pairs.
    angles.Publish(20.0f);
    angles.Publish(5.0f);
    EXPECT_EQ(received,
              (std::vector<std::pair<float, float>>{{10.0f, 20.0f}, {20.0f, 20.0f}, {20.0f, 5.0f}}));
}

TEST(Pairwise, LateSubscriberStartsItsOwnFirstPair) {
    EventStream<int> stream;
    std::vector<std::pair<int, int>> early;
    std::vector<std::pair<int, int>> late;
    auto pairs = Pairwise(stream);
    Subscription s1 = pairs.Subscribe([&](const std::pair<int, int>& p) { early.push_back(p); });
    stream.Publish(1);
    // Joins after 1, so 2 is its first item and completes no pair; its first pair is 2 and 3.
    Subscription s2 = pairs.Subscribe([&](const std::pair<int, int>& p) { late.push_back(p); });
    stream.Publish(2);
    stream.Publish(3);
    EXPECT_EQ(early, (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}}));
    EXPECT_EQ(late, (std::vector<std::pair<int, int>>{{2, 3}}));
}
