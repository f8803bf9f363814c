#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Bot.h"
#include "engine/rx/SubscriptionBag.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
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

namespace {
// The greedy bot in a tiny game whose Add button (enabled by the start money) can be covered by a
// panel laid over it: a copy of the button's placement, shifted by a share of its width.
class BotAimTest : public GameWorld {
protected:
    void SetUp() override {
        StartGame();
        bot = std::make_unique<Bot>(BotKind::Greedy, *game, *ui);
    }

    engine::SceneObject& CoverAddButton(float shiftByWidth) {
        auto& button = *Buttons().AddButton()->Object().GetComponent<engine::RectTransform>();
        // Made last under the button's parent, so it is drawn over the button.
        auto& cover =
            Make("cover", &button.GetTransform().Parent()->Object()).AddComponent<engine::RectTransform>();
        cover.Object().AddComponent<engine::UiImage>();
        cover.SetAnchors(button.AnchorMin(), button.AnchorMax());
        cover.SetPivot(button.Pivot());
        cover.SetSizeDelta(button.SizeDelta());
        cover.SetAnchoredPosition(button.AnchoredPosition() -
                                  glm::vec2(shiftByWidth * button.Rect().size.x, 0.0f));
        return cover.Object();
    }

    void PlayFrames(int count) {
        for (int i = 0; i < count; ++i) {
            bot->BeforeFrame();
            RunFrames(1);
        }
    }

    int AddLevel() const { return game->Model().AddLevel().Value(); }

    std::unique_ptr<Bot> bot;
};
}  // namespace

TEST_F(BotAimTest, PressesTheUncoveredPartOfAButtonWhoseMiddleIsCovered) {
    CoverAddButton(0.3f);
    PlayFrames(3);
    EXPECT_EQ(AddLevel(), 1);
}

TEST_F(BotAimTest, NeverPressesAButtonCoveredWhole) {
    CoverAddButton(0.0f);
    PlayFrames(90);
    EXPECT_EQ(AddLevel(), 0);
}

TEST_F(BotAimTest, PressesAButtonOnceItIsUncovered) {
    engine::SceneObject& cover = CoverAddButton(0.0f);
    PlayFrames(10);
    ASSERT_EQ(AddLevel(), 0);
    scene->Destroy(cover);
    // Looked for again after a tap interval.
    PlayFrames(70);
    EXPECT_EQ(AddLevel(), 1);
}
