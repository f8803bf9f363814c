#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Bot.h"
#include "engine/rx/SubscriptionBag.h"
#include "support/GameWorld.h"

namespace {
// The bots press the buttons through the screen, as the program runs them; each case reaches a
// situation by purchases and watches what a bot buys first from there.
class BotTest : public GameWorld {
protected:
    void Buy(PurchaseKind kind) {
        ASSERT_TRUE(Buttons().ButtonOf(kind)->Interactable()) << PurchaseKindName(kind) << " is disabled";
        Buttons().ButtonOf(kind)->Click();
        RunFrames(1);
    }

    std::optional<PurchaseKind> FirstPurchaseOf(BotKind kind, int frames) {
        Bot bot(kind, *game, *ui);
        std::optional<PurchaseKind> bought;
        engine::SubscriptionBag bag;
        bag.Add(game->Events().purchase.AsObservable().Subscribe([&](const Purchase& purchase) {
            if (!bought) bought = purchase.kind;
        }));
        for (int frame = 0; frame < frames && !bought; ++frame) {
            bot.BeforeFrame();
            RunFrames(1);
        }
        return bought;
    }
};
}  // namespace

TEST_F(BotTest, TheGreedyBotMergesOnlyAFullWheelTheSaverNeverTheEagerWheneverItCan) {
    constexpr auto Add = PurchaseKind::Add, Merge = PurchaseKind::Merge, Expand = PurchaseKind::Expand;
    struct Case {
        const char* situation;
        int adds;  // from one gondola on a wheel of 5 slots
        int addLevel;  // set afterwards: a high one prices Add above Merge
        int64_t money;
        std::optional<PurchaseKind> greedy, saver, eager;
    };
    const Case cases[] = {
        {"free slots, every upgrade affordable", 2, 2, 1'000'000, Expand, Expand, Expand},
        {"free slots, Add affordable", 2, 2, 700, Add, Add, Add},
        {"free slots, only Merge affordable", 2, 30, 700, std::nullopt, std::nullopt, Merge},
        {"a full wheel, Merge affordable", 4, 4, 700, Merge, std::nullopt, Merge},
        {"a full wheel, nothing affordable", 4, 4, 600, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        for (const auto& [bot, expected] :
             {std::pair{BotKind::Greedy, c.greedy}, std::pair{BotKind::Saver, c.saver},
              std::pair{BotKind::Eager, c.eager}}) {
            SCOPED_TRACE(std::string(c.situation) + ", bot " + std::to_string(static_cast<int>(bot)));
            Game& started = StartGame({.slots = {5, 8}, .initialMoney = 1'000'000, .guestQueueLength = 0});
            for (int i = 0; i < c.adds; ++i) Buy(Add);
            started.Model().Level(Add).SetValue(c.addLevel);
            started.Model().Money().SetValue(c.money);
            EXPECT_EQ(FirstPurchaseOf(bot, 30), expected);
            NewWorld();
            BindSystems();
        }
}
