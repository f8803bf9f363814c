/*
 * Checks how anchors, pivot, anchored position and size delta place a rect in its parent, and how
 * that stays in step with the plain Transform. Most tests build a 400x200 parent, hang an element
 * on it through MakeElement, change one side and read the other. The rule throughout is that the
 * Transform's position is the anchor reference point plus the anchored position. The last test
 * gets the same placement from a scene document loaded under a canvas.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiTestWorld.h"
#include "engine/app/EngineComponents.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/EulerAngles.h"

using engine::RectTransform;
using engine::UiRect;

namespace {
class RectTransformTest : public UiTestWorld {
protected:
    // A 400x200 parent with its pivot in the middle: its rect runs from (-200, -100) to (200, 100).
    engine::SceneObject& Parent() {
        // No rect lies above this one, so its size delta is its size.
        auto& object = Make("parent");
        auto& rect = object.AddComponent<RectTransform>();
        rect.SetSizeDelta({400, 200});
        return object;
    }
};

// The placement lists the anchor minimum and maximum, the pivot, the anchored position and the
// size delta, in that order.
struct AnchorCase {
    const char* name;
    UiPlacement placement;
    glm::vec2 expectedMin;  // in the parent's space
    glm::vec2 expectedSize;
};
}  // namespace

TEST_F(RectTransformTest, AnchorsPivotAndSizeDeltaPlaceTheRectInItsParent) {
    // Size is the span between the anchors plus the size delta. Stretched with margins, that is
    // 400 - 20 = 380 by 200 - 10 = 190, starting at (-190, -95). The top bar spans no height
    // between its anchors, so 80 is its height; with the pivot on its top edge at y 100 it starts
    // at 20.
    const AnchorCase cases[] = {
        {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}}, {-50, -25}, {100, 50}},
        {"centred, moved",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -20}, {100, 50}},
         {-20, -45},
         {100, 50}},
        {"stretched with margins",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}},
         {-190, -95},
         {380, 190}},
        {"top-right corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 30}}, {140, 60}, {50, 30}},
        {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}}, {-195, -95}, {10, 10}},
        {"top bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}}, {-200, 20}, {400, 80}},
        {"left half", {{0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}}, {-200, -100}, {200, 200}},
    };
    auto& parent = Parent();
    for (const AnchorCase& c : cases) {
        RectTransform& rect = MakeElement(parent, c.placement, c.name);
        UiRect placed = rect.RectInParentSpace();
        EXPECT_TRUE(Near(placed.min, c.expectedMin)) << c.name;
        EXPECT_TRUE(Near(placed.size, c.expectedSize)) << c.name;
        // An element's own rect counts from its pivot, so the 50x30 one with pivot (1, 1) starts
        // at (-50, -30).
        EXPECT_TRUE(Near(rect.Rect().min, -c.placement.pivot * c.expectedSize)) << c.name;
        EXPECT_TRUE(Near(rect.AnchoredPosition(), c.placement.anchoredPosition)) << c.name;
    }
}

TEST_F(RectTransformTest, AnchoredPositionIsTheTransformPositionSeenFromTheAnchorReferencePoint) {
    auto& parent = Parent();
    RectTransform& rect = MakeElement(parent, {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {40, 40}});
    engine::Transform& transform = rect.GetTransform();
    // Both anchors sit at the parent's bottom-right corner, which is (200, -100) from its middle.
    EXPECT_TRUE(Near(rect.AnchorReferencePoint(), {200, -100}));

    rect.SetAnchoredPosition({-15, 25});
    EXPECT_TRUE(Near(glm::vec2(transform.LocalPosition()), {185, -75}));

    // A position tween writes the Transform; anchoredPosition follows, and depth is left alone.
    transform.SetLocalPosition({100, 0, 7});
    // Seen from (200, -100), the position (100, 0) is (-100, 100).
    EXPECT_TRUE(Near(rect.AnchoredPosition(), {-100, 100}));
    rect.SetAnchoredPosition({0, 0});
    EXPECT_EQ(transform.LocalPosition(), glm::vec3(200, -100, 7));
}

TEST_F(RectTransformTest, ElementFollowsItsAnchorsWhenParentOrAnchorsChange) {
    auto& parent = Parent();
    RectTransform& corner = MakeElement(parent, {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 30}});
    corner.GetTransform().SetLocalPosition({180, 70, 0});  // moved by a tween to (-20, -30) off the corner

    // The parent's top-right corner moves from (200, 100) to (300, 150). The offset (-20, -30) is
    // kept, so the element lands at (280, 120).
    parent.GetComponent<RectTransform>()->SetSizeDelta({600, 300});
    EXPECT_TRUE(Near(corner.AnchoredPosition(), {-20, -30}));
    EXPECT_TRUE(Near(glm::vec2(corner.GetTransform().LocalPosition()), {280, 120}));

    // Clamping anchors (the safe-area fit) keeps anchoredPosition and moves the rect with them.
    corner.SetAnchors({1, 0.9f}, {1, 0.9f});
    EXPECT_TRUE(Near(corner.AnchoredPosition(), {-20, -30}));
    // The anchor at 0.9 of the height 300 is at -150 + 270 = 120, and 30 below that is 90. With
    // the pivot at (1, 1) the rect's maximum is the position itself.
    EXPECT_TRUE(Near(corner.RectInParentSpace().Max(), {280, 90}));
}

TEST_F(RectTransformTest, LocalScaleScalesTheElementAboutItsPivot) {
    auto& parent = Parent();
    // Anchors in the middle and no offset put the pivot at the world origin, so the corners below
    // can be read as distances from it.
    RectTransform& rect = MakeElement(parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {0, 0}, {100, 40}});
    rect.GetTransform().SetLocalScale(glm::vec3(0.5f));
    auto corners = rect.WorldCorners();
    // Bottom-left, top-left, top-right, bottom-right: the pivot (bottom-right) stays put.
    EXPECT_TRUE(Near(glm::vec2(corners[3]), {0, 0}));
    EXPECT_TRUE(Near(glm::vec2(corners[0]), {-50, 0}));
    EXPECT_TRUE(Near(glm::vec2(corners[2]), {0, 20}));

    // The rotation comes on top of the half scale: a quarter turn anticlockwise takes (-50, 0) to
    // (0, -50).
    rect.GetTransform().SetLocalRotation(engine::AngleAxisDegrees(90, {0, 0, 1}));
    corners = rect.WorldCorners();
    EXPECT_TRUE(Near(glm::vec2(corners[3]), {0, 0}));
    EXPECT_TRUE(Near(glm::vec2(corners[0]), {0, -50}));
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlaceAndRebasesAnchoredPosition) {
    auto& parent = Parent();
    RectTransform& rect = MakeElement(parent, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {50, 50}, {20, 20}});
    auto& other = Make("other");
    other.AddComponent<RectTransform>().SetSizeDelta({100, 100});
    other.GetTransform().SetLocalPosition({-100, -100, 0});
    // Read before the parent changes, as the place that must be kept.
    glm::vec3 world = rect.GetTransform().Position();

    rect.GetTransform().SetParent(&other.GetTransform());
    // SetParent changes only the Transform's parent; this brings the rect's placement in line with
    // it before the values are read.
    rect.SyncPlacement();
    EXPECT_TRUE(Near(glm::vec2(rect.GetTransform().Position()), glm::vec2(world)));
    // (-150, -50) in the world is (-50, 50) from the new parent's pivot, (0, 100) from its bottom-left.
    EXPECT_TRUE(Near(rect.AnchoredPosition(), {0, 100}));
}

TEST_F(RectTransformTest, ALoadedElementIsPlacedByItsAnchoredPositionInTheCanvas) {
    // The loader finds component types by name, so they must be registered before Build.
    engine::RegisterEngineComponents();
    nlohmann::json document = {
        {"objects",
         {{{"id", 1},
           {"name", "HUD"},
           {"components",
            {{{"type", "RectTransform"}}, {{"type", "Canvas"}, {"renderMode", "ScreenSpaceOverlay"}}}}},
          {{"id", 2},
           {"name", "Money"},
           {"parent", 1},
           {"position", {0, 0, 3}},
           {"components",
            {{{"type", "RectTransform"},
              {"anchorMin", {0.5, 1}},
              {"anchorMax", {0.5, 1}},
              {"pivot", {0.5, 1}},
              {"anchoredPosition", {0, -40}},
              {"sizeDelta", {600, 120}}}}}}}}};
    auto built = engine::SceneLoader::Build(*scene, document, "hud.scene.json");
    // The objects come back in document order, so index 1 is Money.
    auto* money = built[1]->GetComponent<RectTransform>();
    RunFrames(1);  // the canvas fits itself to the screen when it starts
    // The canvas is 1080x1920 units on the 540x960 screen: its top edge is 960 above its pivot.
    EXPECT_EQ(money->GetTransform().LocalPosition(), glm::vec3(0, 920, 3));
    EXPECT_TRUE(Near(money->AnchoredPosition(), {0, -40}));
}
