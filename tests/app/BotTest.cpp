#include <gtest/gtest.h>

#include <memory>

#include "Bot.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "support/GameWorld.h"

namespace {
// The greedy bot in a tiny game whose Add button (enabled by the start money) can be covered by a
// panel laid over it: a copy of the button's placement, shifted by a share of its width.
class BotTest : public GameWorld {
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

TEST_F(BotTest, PressesTheUncoveredPartOfAButtonWhoseMiddleIsCovered) {
    CoverAddButton(0.3f);
    PlayFrames(3);
    EXPECT_EQ(AddLevel(), 1);
}

TEST_F(BotTest, NeverPressesAButtonCoveredWhole) {
    CoverAddButton(0.0f);
    PlayFrames(90);
    EXPECT_EQ(AddLevel(), 0);
}

TEST_F(BotTest, PressesAButtonOnceItIsUncovered) {
    engine::SceneObject& cover = CoverAddButton(0.0f);
    PlayFrames(10);
    ASSERT_EQ(AddLevel(), 0);
    scene->Destroy(cover);
    // Looked for again after a tap interval.
    PlayFrames(70);
    EXPECT_EQ(AddLevel(), 1);
}
