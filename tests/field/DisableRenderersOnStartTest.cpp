/*
 * Checks a component that switches off the renderers of its own object and of the objects below it
 * when it starts. The test builds a small tree with one inactive branch, adds the component last
 * and runs a single frame.
 */
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "field/DisableRenderersOnStart.h"
#include "support/TestWorld.h"

using engine::Renderer;

namespace {
class DisableRenderersOnStartTest : public TestWorld {};
}  // namespace

TEST_F(DisableRenderersOnStartTest, HidesTheActiveTreeOnStartAndLeavesInactiveObjectsAlone) {
    auto& root = Make("root");
    Renderer& own = root.AddComponent<Renderer>();
    auto& child = Make("child", &root);
    Renderer& childRenderer = child.AddComponent<Renderer>();
    Renderer& grandchildRenderer = Make("grandchild", &child).AddComponent<Renderer>();
    auto& hidden = Make("hidden", &root);
    Renderer& hiddenRenderer = hidden.AddComponent<Renderer>();
    Renderer& underHidden = Make("under hidden", &hidden).AddComponent<Renderer>();
    // Done before the component can start, so the whole branch is out of the active hierarchy by
    // then and its renderers are passed over.
    hidden.SetActive(false);
    root.AddComponent<DisableRenderersOnStart>();
    EXPECT_TRUE(own.Enabled()) << "not before start";

    RunFrames(1);
    EXPECT_FALSE(own.Enabled());
    EXPECT_FALSE(childRenderer.Enabled());
    EXPECT_FALSE(grandchildRenderer.Enabled());
    EXPECT_TRUE(hiddenRenderer.Enabled());
    EXPECT_TRUE(underHidden.Enabled()) << "active itself, but not in the hierarchy";
    // Only the renderers are switched off; the objects keep their own active flags.
    EXPECT_TRUE(root.IsActiveSelf());
    EXPECT_TRUE(child.IsActiveSelf());
    EXPECT_FALSE(hidden.IsActiveSelf());
}
