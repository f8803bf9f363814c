/*
 * Checks which canvases are drawn and in what order, from back to front. The tests create canvases
 * in one order, then disturb that order by toggling, moving or destroying them, and compare the
 * list of pointers with the one expected.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/UiDrawOrder.h"
#include "ui/UiTestWorld.h"

namespace {
class UiDrawOrderTest : public UiTestWorld {};

TEST_F(UiDrawOrderTest, CanvasesOfEqualOrderComeInSceneOrderWhateverOrderTheyWereEnabledIn) {
    auto& holder = Make("holder");
    // The holder carries no canvas itself, so this one still counts as a root canvas.
    engine::Canvas& nested = MakeCanvas(engine::RenderMode::ScreenSpaceOverlay, &holder);
    engine::Canvas& first = MakeCanvas();
    engine::Canvas& second = MakeCanvas();
    auto& lateHolder = Make("late holder");
    engine::Canvas& underLateHolder = MakeCanvas(engine::RenderMode::ScreenSpaceOverlay, &lateHolder);
    // Enabled last, yet its holder comes first in the scene.
    holder.SetActive(false);
    holder.SetActive(true);
    // Switching it off and on would put it behind second if the order followed the time of
    // enabling.
    first.SetEnabled(false);
    first.SetEnabled(true);
    // Moved under the earliest root: it now comes after the canvas already there.
    underLateHolder.GetTransform().SetParent(&holder.GetTransform());

    const std::vector<engine::Canvas*> expected{&nested, &underLateHolder, &first, &second};
    EXPECT_EQ(engine::UiDrawOrder::Canvases(*world), expected);
}

TEST_F(UiDrawOrderTest, OnlyActiveEnabledRootCanvasesAreDrawnAndSortingOrderComesBeforeSceneOrder) {
    engine::Canvas& back = MakeCanvas();
    engine::Canvas& front = MakeCanvas();
    MakeCanvas(engine::RenderMode::ScreenSpaceOverlay, &front.Object());
    engine::Canvas& switchedOff = MakeCanvas();
    engine::Canvas& hidden = MakeCanvas();
    engine::Canvas& destroyed = MakeCanvas();
    // The canvas created first gets the higher order and so must come last, which scene order
    // alone would not give.
    back.SetSortingOrder(2);
    switchedOff.SetEnabled(false);
    hidden.Object().SetActive(false);
    scene->Destroy(destroyed.Object());
    // Destroy is followed by a frame before the list is read.
    RunFrames(1);

    const std::vector<engine::Canvas*> expected{&front, &back};
    EXPECT_EQ(engine::UiDrawOrder::Canvases(*world), expected)
        << "the inner canvas draws as part of the front one";
}
}  // namespace
