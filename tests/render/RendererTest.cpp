/*
 * Checks which renderers Renderer::Visible returns and in what order: by their latest enabling,
 * without those that are disabled, destroyed or on an inactive object.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Renderer.h"
#include "support/TestWorld.h"

namespace {
class RendererTest : public TestWorld {};

TEST_F(RendererTest, VisibleRenderersKeepTheOrderTheyWereEnabledInWhileManyAreSwitchedOff) {
    std::vector<engine::Renderer*> renderers;
    for (int i = 0; i < 10; ++i) renderers.push_back(&Make("shape").AddComponent<engine::Renderer>());
    // Seven off: past half of the list, so the holes are closed on the way.
    for (int i : {1, 2, 4, 5, 6, 8, 9}) renderers[i]->SetEnabled(false);
    // Enabling again appends, so renderer 5 ends up after 7 and does not return to its old place.
    renderers[5]->SetEnabled(true);
    scene->Destroy(renderers[3]->Object());
    RunFrames(1);

    const std::vector<engine::Renderer*> expected{renderers[0], renderers[7], renderers[5]};
    EXPECT_EQ(engine::Renderer::Visible(*world), expected);
    // Deactivating the object hides its renderer at once, with no frame run in between.
    renderers[7]->Object().SetActive(false);
    EXPECT_EQ(engine::Renderer::Visible(*world),
              (std::vector<engine::Renderer*>{renderers[0], renderers[5]}));
}
}  // namespace
