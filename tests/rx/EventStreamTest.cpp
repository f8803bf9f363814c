/*
 * Pins down what EventStream does when its subscribers change, above all in the middle of a
 * delivery. Publish calls the handlers in subscription order before it returns. A disposal takes
 * effect at once, a new subscriber waits for the next item, and an item published by a handler
 * waits until the current one has gone round. Subscriptions and Observable views may outlive their
 * stream, and releasing one handler may dispose another subscription, so several tests tear these
 * down in awkward orders.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/rx/EventStream.h"
#include "engine/rx/Subscription.h"

using engine::EventStream;
using engine::Observable;
using engine::Subscription;

TEST(EventStream, DeliversToSubscribersInSubscriptionOrderInsidePublish) {
    EventStream<int> stream;
    std::vector<std::string> log;
    Subscription a =
        stream.AsObservable().Subscribe([&](const int& v) { log.push_back("a" + std::to_string(v)); });
    Subscription b =
        stream.AsObservable().Subscribe([&](const int& v) { log.push_back("b" + std::to_string(v)); });
    stream.Publish(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));
    stream.Publish(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
}

TEST(EventStream, DisposedSubscriberReceivesNothingMore) {
    EventStream<int> stream;
    std::vector<int> received;
    Subscription subscription = stream.AsObservable().Subscribe([&](const int& v) { received.push_back(v); });
    stream.Publish(1);
    subscription.Dispose();
    stream.Publish(2);
    EXPECT_EQ(received, (std::vector<int>{1}));
    EXPECT_EQ(stream.SubscriberCount(), 0u);
}

TEST(EventStream, SubscriberDisposingItselfDuringDeliveryStillLetsTheOthersReceive) {
    EventStream<int> stream;
    std::vector<std::string> log;
    // Declared ahead of its handler, which captures it by reference and finds it assigned by the
    // time Publish runs.
    Subscription self;
    Subscription first =
        stream.AsObservable().Subscribe([&](const int& v) { log.push_back("first" + std::to_string(v)); });
    self = stream.AsObservable().Subscribe([&](const int& v) {
        log.push_back("self" + std::to_string(v));
        self.Dispose();
    });
    Subscription last =
        stream.AsObservable().Subscribe([&](const int& v) { log.push_back("last" + std::to_string(v)); });
    stream.Publish(1);
    stream.Publish(2);
    // last1 shows that removing an entry in the middle of a delivery does not skip the one after
    // it.
    EXPECT_EQ(log, (std::vector<std::string>{"first1", "self1", "last1", "first2", "last2"}));
}

TEST(EventStream, SubscriberDisposedDuringDeliveryBeforeItIsReachedMissesThatItem) {
    EventStream<int> stream;
    std::vector<std::string> log;
    Subscription victim;
    Subscription killer = stream.AsObservable().Subscribe([&](const int& v) {
        log.push_back("killer" + std::to_string(v));
        victim.Dispose();
    });
    // Subscribed after the killer, so item 1 would reach it second; the disposal comes first.
    victim =
        stream.AsObservable().Subscribe([&](const int& v) { log.push_back("victim" + std::to_string(v)); });
    stream.Publish(1);
    EXPECT_EQ(log, (std::vector<std::string>{"killer1"}));
}

TEST(EventStream, SubscriberAddedDuringDeliveryGetsOnlyLaterItems) {
    EventStream<int> stream;
    std::vector<int> late;
    std::optional<Subscription> lateSubscription;
    Subscription adder = stream.AsObservable().Subscribe([&](const int&) {
        // Without this check each item would subscribe again. The new handler misses item 1, which
        // was under way when it was added, and gets 2.
        if (!lateSubscription) {
            lateSubscription = stream.AsObservable().Subscribe([&](const int& v) { late.push_back(v); });
        }
    });
    stream.Publish(1);
    EXPECT_TRUE(late.empty());
    stream.Publish(2);
    EXPECT_EQ(late, (std::vector<int>{2}));
}

TEST(EventStream, ManySubscriptionsMadeDuringDeliveryDoNotDisturbIt) {
    EventStream<int> stream;
    std::vector<Subscription> added;
    int calls = 0;
    Subscription grower = stream.AsObservable().Subscribe([&](const int&) {
        ++calls;
        // So many additions would make a growing array reallocate while this handler is still
        // running, and the handler has to survive that. None of the new subscribers gets the
        // current item, hence one call and 65 subscribers.
        for (int i = 0; i < 64; ++i)
            added.push_back(stream.AsObservable().Subscribe([&](const int&) { ++calls; }));
    });
    stream.Publish(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(stream.SubscriberCount(), 65u);
}

TEST(EventStream, ItemPublishedDuringDeliveryFollowsTheCurrentOneForEveryone) {
    EventStream<int> stream;
    std::vector<std::string> log;
    Subscription a = stream.AsObservable().Subscribe([&](const int& v) {
        log.push_back("a" + std::to_string(v));
        // Delivering 2 on the spot would log a1, a2, b2, b1, and b would see the items in the
        // wrong order.
        if (v == 1) stream.Publish(2);
    });
    Subscription b =
        stream.AsObservable().Subscribe([&](const int& v) { log.push_back("b" + std::to_string(v)); });
    stream.Publish(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
}

TEST(EventStream, SubscriptionOutlivingTheStreamIsANoOp) {
    std::vector<int> received;
    // Both are declared outside the inner block so that they outlive the stream.
    Subscription subscription;
    Observable<int> view;
    {
        EventStream<int> stream;
        view = stream.AsObservable();
        subscription = view.Subscribe([&](const int& v) { received.push_back(v); });
        stream.Publish(1);
    }
    subscription.Dispose();
    // Subscribing through the view of a destroyed stream does not fail; it gives back a
    // subscription that is disposed from the start.
    Subscription late = view.Subscribe([&](const int& v) { received.push_back(v); });
    EXPECT_TRUE(late.IsDisposed());
    EXPECT_EQ(received, (std::vector<int>{1}));
}

TEST(EventStream, DestroyingTheStreamReleasesItsHandlers) {
    auto captured = std::make_shared<int>(0);
    Subscription subscription;
    {
        EventStream<int> stream;
        subscription = stream.AsObservable().Subscribe([captured](const int&) {});
        // One reference is the test's and one the stored handler's, so the stream keeps a single
        // copy of the handler.
        EXPECT_EQ(captured.use_count(), 2);
    }
    // The subscription still exists here, but it does not keep the handler alive.
    EXPECT_EQ(captured.use_count(), 1);
}

TEST(EventStream, StreamDestroyedByASubscriberEndsTheDelivery) {
    auto stream = std::make_unique<EventStream<int>>();
    std::vector<std::string> log;
    Subscription destroyer = stream->AsObservable().Subscribe([&](const int&) {
        log.push_back("destroyer");
        // Destroys the stream while its Publish is on the stack. Once the handler returns, the
        // delivery may not touch the stream's own members and has to stop before the next
        // subscriber.
        stream.reset();
    });
    Subscription after = stream->AsObservable().Subscribe([&](const int&) { log.push_back("after"); });
    stream->Publish(1);
    EXPECT_EQ(log, (std::vector<std::string>{"destroyer"}));
    // Disposing after the stream is gone must do nothing.
    destroyer.Dispose();
    after.Dispose();
}

TEST(EventStream, HandlerOwningAnotherSubscriptionDisposesItWhenReleased) {
    EventStream<int> stream;
    int otherCalls = 0;
    auto other =
        std::make_shared<Subscription>(stream.AsObservable().Subscribe([&](const int&) { ++otherCalls; }));
    // Releasing the owner's handler disposes `other`, an entry of the same stream, from inside the removal.
    Subscription owner = stream.AsObservable().Subscribe([other](const int&) {});
    // The copy captured in the owner's handler is now the last one, so the other subscription
    // lives exactly as long as that handler.
    other.reset();
    EXPECT_EQ(stream.SubscriberCount(), 2u);
    // One call removes two entries: releasing the handler destroys the captured subscription,
    // which disposes itself while the stream is still removing the owner.
    owner.Dispose();
    EXPECT_EQ(stream.SubscriberCount(), 0u);
    stream.Publish(1);
    EXPECT_EQ(otherCalls, 0);
}

TEST(EventStream, HandlerOwningAnotherSubscriptionReleasedAfterADelivery) {
    EventStream<int> stream;
    int otherCalls = 0;
    auto other =
        std::make_shared<Subscription>(stream.AsObservable().Subscribe([&](const int&) { ++otherCalls; }));
    Subscription owner;
    // The handler disposes its own subscription while it runs, so its captures, including other,
    // must not be destroyed until it has returned.
    owner = stream.AsObservable().Subscribe([&owner, other](const int&) { owner.Dispose(); });
    other.reset();
    stream.Publish(1);
    // The other handler was subscribed first and gets the item before the owner ends both
    // subscriptions.
    EXPECT_EQ(otherCalls, 1);
    EXPECT_EQ(stream.SubscriberCount(), 0u);
}
