/*
 * Checks a handle that runs its action once, when it is first disposed or destroyed. The tests
 * count the runs across repeated disposal, moves and a call from inside the action.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/rx/Subscription.h"

using engine::Subscription;

TEST(Subscription, DisposesOnceHoweverOftenItIsDisposed) {
    int disposals = 0;
    Subscription subscription([&] { ++disposals; });
    EXPECT_FALSE(subscription.IsDisposed());
    subscription.Dispose();
    subscription.Dispose();
    EXPECT_TRUE(subscription.IsDisposed());
    EXPECT_EQ(disposals, 1);
}

TEST(Subscription, DestroyingTheHandleDisposes) {
    int disposals = 0;
    {
        Subscription subscription([&] { ++disposals; });
    }
    EXPECT_EQ(disposals, 1);
}

TEST(Subscription, MovingHandsOverWithoutDisposing) {
    int disposals = 0;
    Subscription first([&] { ++disposals; });
    Subscription second(std::move(first));
    EXPECT_EQ(disposals, 0);
    // The action now belongs to second, so disposing the emptied handle runs nothing.
    first.Dispose();
    EXPECT_EQ(disposals, 0);
    second.Dispose();
    EXPECT_EQ(disposals, 1);
}

TEST(Subscription, MoveAssignmentDisposesWhatTheTargetHeld) {
    int oldDisposals = 0;
    int newDisposals = 0;
    Subscription target([&] { ++oldDisposals; });
    // The old action runs during the assignment; the temporary dies after it without running the
    // new one.
    target = Subscription([&] { ++newDisposals; });
    EXPECT_EQ(oldDisposals, 1);
    EXPECT_EQ(newDisposals, 0);
    target.Dispose();
    EXPECT_EQ(newDisposals, 1);
}

TEST(Subscription, DisposeActionThatReachesBackFindsItDone) {
    int disposals = 0;
    Subscription subscription;
    subscription = Subscription([&] {
        ++disposals;
        // The handle must count as disposed before its action runs, or this call would recurse
        // without end.
        subscription.Dispose();
    });
    subscription.Dispose();
    EXPECT_EQ(disposals, 1);
}
