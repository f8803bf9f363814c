/*
 * Checks how a canvas and the objects under it become a flat, ordered list of screen-space shapes
 * and text items. The tests set up a canvas with UiTestWorld, hang images or text under it,
 * flatten it through Build and read the items back as variants. No frame is run, so a list
 * reflects the scene as it stands at the call. Expected positions are in pixels with y pointing
 * down, which is why the numbers halve canvas units and flip the sign of y.
 */
#include <gtest/gtest.h>

#include <glm/common.hpp>

#include "UiTestWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "engine/ui/UiImage.h"

using engine::UiDrawList;
using engine::UiDrawListBuilder;
using engine::UiShapeItem;
using engine::UiTextItem;

namespace {
struct Box {
    // Starts inside out, so the first point sets both ends. With no points the box stays inverted
    // at infinity and fails a comparison with real coordinates.
    glm::vec2 min{INFINITY};
    glm::vec2 max{-INFINITY};
};

Box BoundsOf(const std::vector<glm::vec2>& points) {
    Box box;
    for (glm::vec2 p : points) {
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

// Shoelace sum, equal to twice the area, with the sign giving the winding. With y down, (0,0),
// (1,0), (1,1), (0,1) runs right and then down, which is clockwise, and sums to 0 + 1 + 1 + 0 = 2.
// The modulo closes the polygon from the last point to the first.
float SignedDoubleArea(const std::vector<glm::vec2>& points) {
    float area = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        glm::vec2 a = points[i], b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

class UiDrawListBuilderTest : public UiTestWorld {
protected:
    // Starts from an empty list on each call, so a second build after a change holds nothing from
    // the first. The result is a temporary: a test that takes an item straight from the call has
    // to copy it.
    UiDrawList Build(engine::Canvas& canvas) {
        UiDrawList list;
        UiDrawListBuilder::AppendCanvas(canvas, list);
        return list;
    }
    engine::UiImage& MakeImage(engine::SceneObject& parent, const UiPlacement& placement,
                               glm::vec4 color = glm::vec4(1)) {
        auto& image = MakeElement(parent, placement).Object().AddComponent<engine::UiImage>();
        image.SetColor(color);
        return image;
    }
    // Reduces the list to the fill colours of its shapes in draw order, skipping text, so a test
    // can use distinct colours as the identity of its images.
    static std::vector<glm::vec4> ShapeColors(const UiDrawList& list) {
        std::vector<glm::vec4> colors;
        for (const auto& item : list.items)
            if (auto* shape = std::get_if<UiShapeItem>(&item)) colors.push_back(shape->fillColor);
        return colors;
    }
};
}  // namespace

TEST_F(UiDrawListBuilderTest, OverlayImageIsAClockwiseScreenPolygonScaledByTheCanvas) {
    engine::Canvas& canvas = MakeCanvas();
    MakeImage(canvas.Object(), {.anchoredPosition = {100, 200}, .sizeDelta = {200, 100}});
    UiDrawList list = Build(canvas);
    ASSERT_EQ(list.items.size(), 1u);
    const auto& shape = std::get<UiShapeItem>(list.items[0]);
    ASSERT_EQ(shape.fill.size(), 4u);
    Box box = BoundsOf(shape.fill);
    // Centre (270 + 50, 480 - 100) on screen, 100x50 pixels.
    EXPECT_TRUE(Near(box.min, {270, 355}));
    EXPECT_TRUE(Near(box.max, {370, 405}));
    EXPECT_GT(SignedDoubleArea(shape.fill), 0) << "clockwise with y down";
    EXPECT_EQ(shape.outlineWidth, 0);
}

TEST_F(UiDrawListBuilderTest, RoundedCornersGetMoreSegmentsTheLargerTheyLookOnScreen) {
    // A radius this small on screen gets no segments at all, so the corner stays a single point.
    EXPECT_EQ(UiDrawListBuilder::CornerSegments(0.2f), 0);
    int previous = 0;
    // The radii rise, so comparing with the previous count checks that the count does not fall as
    // the radius grows. At 400 pixels the limits almost meet: 22 segments would stray about 0.255
    // pixels, 24 stray about 0.214.
    for (float radius : {1.0f, 4.0f, 20.0f, 80.0f, 400.0f}) {
        int segments = UiDrawListBuilder::CornerSegments(radius);
        EXPECT_GE(segments, previous) << radius;
        EXPECT_LE(segments, 24) << radius;
        // Each chord strays at most a quarter pixel from the arc.
        float sagitta = radius * (1 - std::cos(glm::half_pi<float>() / static_cast<float>(segments) / 2));
        EXPECT_LE(sagitta, 0.25f + 1e-4f) << radius;
        previous = segments;
    }

    engine::Canvas& canvas = MakeCanvas();
    auto& image = MakeImage(canvas.Object(), {.sizeDelta = {200, 100}});
    image.SetCornerRadius(40);  // 20 pixels
    UiDrawList list = Build(canvas);
    const auto& shape = std::get<UiShapeItem>(list.items.at(0));
    // An arc of n segments has n + 1 points, and there are four arcs. The straight sides need no
    // points of their own, since they join the end of one arc to the start of the next.
    EXPECT_EQ(shape.fill.size(), 4u * (UiDrawListBuilder::CornerSegments(20) + 1));
    Box box = BoundsOf(shape.fill);
    // Rounding must not shrink the shape: the arcs still touch all four sides, so the bounds stay
    // at 100x50 pixels.
    EXPECT_TRUE(Near(box.max - box.min, {100, 50}));
    // An arc of radius 20 comes no closer to the square corner than 20 * (sqrt(2) - 1), about 8.3
    // pixels, while a corner left square would be at distance 0.
    for (glm::vec2 p : shape.fill) EXPECT_GT(glm::distance(p, box.min), 5.0f) << "the corner is cut off";
    EXPECT_GT(SignedDoubleArea(shape.fill), 0);

    // A pill: the arcs meet in the middle of the short sides, where a zero-length edge would be.
    image.SetCornerRadius(1000);
    // Replaces the items that shape refers to, so shape must not be read from here on.
    list = Build(canvas);
    const auto& pill = std::get<UiShapeItem>(list.items.at(0)).fill;
    for (size_t i = 0; i < pill.size(); ++i)
        EXPECT_GT(glm::distance(pill[i], pill[(i + 1) % pill.size()]), 0.01f) << "edge " << i;
}

TEST_F(UiDrawListBuilderTest, OutlineRunsInsideTheEdgeByHalfItsWidth) {
    engine::Canvas& canvas = MakeCanvas();
    auto& image = MakeImage(canvas.Object(), {.sizeDelta = {200, 100}});
    image.SetCornerRadius(30);
    image.SetOutline(8, {0, 0, 0, 1});  // 4 pixels
    UiDrawList list = Build(canvas);
    const auto& shape = std::get<UiShapeItem>(list.items.at(0));
    EXPECT_EQ(shape.outlineWidth, 4);
    // The outline is a path for a stroke 4 pixels wide. Set in by 2 pixels on each side, the
    // stroke reaches exactly to the edge of the fill and not past it.
    Box fill = BoundsOf(shape.fill), outline = BoundsOf(shape.outline);
    EXPECT_TRUE(Near(outline.min, fill.min + 2.0f));
    EXPECT_TRUE(Near(outline.max, fill.max - 2.0f));
}

TEST_F(UiDrawListBuilderTest, TextIsSizedByTheCanvasAndBakedWithoutItsScaleAnimation) {
    engine::Canvas& canvas = MakeCanvas();
    auto& rect = MakeElement(canvas.Object(), {.anchoredPosition = {0, -200}, .sizeDelta = {400, 100}});
    auto& text = rect.Object().AddComponent<engine::Text>();
    text.SetText("$1.50K");
    text.SetFontSize(60);
    text.SetBold(true);
    text.SetAlignment(engine::HorizontalAlignment::Right, engine::VerticalAlignment::Top);
    text.SetColor({1, 0.5f, 0, 1});
    text.SetAlpha(0.25f);

    UiTextItem item = std::get<UiTextItem>(Build(canvas).items.at(0));
    EXPECT_EQ(item.text, "$1.50K");
    // The centre is at (270, 480 + 100), as -200 units move it 100 pixels down, and the box is
    // 200x50 pixels around it.
    EXPECT_TRUE(Near(item.boxMin, {170, 555}));
    EXPECT_TRUE(Near(item.boxMax, {370, 605}));
    EXPECT_NEAR(item.pixelSize, 30, 1e-3);
    EXPECT_NEAR(item.bakeSize, 30, 1e-3);
    // The alpha set on the text multiplies the alpha of its colour: 1 * 0.25.
    EXPECT_EQ(item.color, glm::vec4(1, 0.5f, 0, 0.25f));
    EXPECT_TRUE(item.bold);
    EXPECT_EQ(item.horizontal, engine::HorizontalAlignment::Right);
    EXPECT_EQ(item.vertical, engine::VerticalAlignment::Top);

    rect.GetTransform().SetLocalScale(glm::vec3(1.1f));  // a punch in progress
    item = std::get<UiTextItem>(Build(canvas).items.at(0));
    // The drawn size follows the local scale, 30 * 1.1 = 33, while the bake size stays at 30. A
    // bake size that followed the scale would change with each step of an animation.
    EXPECT_NEAR(item.pixelSize, 33, 1e-3);
    EXPECT_NEAR(item.bakeSize, 30, 1e-3);

    text.SetText("");
    // Empty text leaves no item behind, not even an empty one.
    EXPECT_TRUE(Build(canvas).items.empty());
}

TEST_F(UiDrawListBuilderTest, ParentsDrawBeforeChildrenSiblingsInOrderAndHiddenOnesNot) {
    const glm::vec4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1};
    engine::Canvas& canvas = MakeCanvas();
    // All the images here have the default placement and cover one another, so position cannot
    // influence the order.
    auto& panel = MakeImage(canvas.Object(), {}, red);
    MakeImage(panel.Object(), {}, green);
    MakeImage(canvas.Object(), {}, blue);
    MakeImage(canvas.Object(), {}, white).Object().SetActive(false);
    MakeImage(canvas.Object(), {}, white).SetEnabled(false);
    // Half transparent, so it can be told from the two hidden white ones, and it must still be
    // drawn.
    MakeImage(canvas.Object(), {}, white).SetColor({1, 1, 1, 0.5f});
    EXPECT_EQ(ShapeColors(Build(canvas)), (std::vector<glm::vec4>{red, green, blue, {1, 1, 1, 0.5f}}));

    // Takes the green child out with it, although the child itself is still active.
    panel.Object().SetActive(false);
    EXPECT_EQ(ShapeColors(Build(canvas)), (std::vector<glm::vec4>{blue, {1, 1, 1, 0.5f}}));
}

TEST_F(UiDrawListBuilderTest, DisabledButtonIsDrawnGreyedOutlineAndAll) {
    engine::Canvas& canvas = MakeCanvas();
    auto& image = MakeImage(canvas.Object(), {}, {0.9f, 0.2f, 0.1f, 1});
    image.SetOutline(8, {0.1f, 0.2f, 0.9f, 1});
    image.Object().AddComponent<engine::Button>().SetInteractable(false);
    UiShapeItem shape = std::get<UiShapeItem>(Build(canvas).items.at(0));
    EXPECT_EQ(shape.fillColor, image.DrawColor());
    // The colours start with a gap of 0.8 between red and blue. Greying has to pull the channels
    // together to less than 0.2, for the fill and the outline alike.
    EXPECT_LT(shape.fillColor.r - shape.fillColor.b, 0.2f);
    EXPECT_LT(shape.outlineColor.b - shape.outlineColor.r, 0.2f)
        << "a bright outline would still read as live";
}

TEST_F(UiDrawListBuilderTest, TextOutlineScalesWithTheLabelAndFadesWithIt) {
    engine::Canvas& canvas = MakeCanvas();
    auto& text =
        MakeElement(canvas.Object(), {.sizeDelta = {400, 100}}).Object().AddComponent<engine::Text>();
    text.SetText("+$15");
    UiTextItem plain = std::get<UiTextItem>(Build(canvas).items.at(0));
    EXPECT_EQ(plain.outlineWidth, 0) << "no outline unless asked for";

    text.SetOutline(6, {0.3f, 0.1f, 0, 0.8f});
    text.SetAlpha(0.5f);
    text.GetTransform().SetLocalScale(glm::vec3(0.5f));  // popping up
    UiTextItem item = std::get<UiTextItem>(Build(canvas).items.at(0));
    EXPECT_NEAR(item.outlineWidth, 1.5f, 1e-3) << "6 units at half a pixel each, at half size";
    // The outline's own alpha times the text's: 0.8 * 0.5. Halving a float is exact, so plain
    // equality holds.
    EXPECT_EQ(item.outlineColor, glm::vec4(0.3f, 0.1f, 0, 0.4f));
}

TEST_F(UiDrawListBuilderTest, WorldCanvasIsProjectedThroughTheMainCameraAndNothingBehindItIsDrawn) {
    auto& eye = Make("camera");
    eye.GetTransform().SetLocalPosition({1, 2, -6});
    eye.GetTransform().LookAt({0, 1, 0});
    auto& camera = eye.AddComponent<engine::Camera>();
    engine::Canvas& canvas = MakeCanvas(engine::RenderMode::WorldSpace);
    canvas.GetTransform().SetLocalPosition({0, 1, 0});
    // At this scale the 100x60 image measures 1x0.6 world units.
    canvas.GetTransform().SetLocalScale(glm::vec3(0.01f));
    auto& image = MakeImage(canvas.Object(), {.anchoredPosition = {50, 20}, .sizeDelta = {100, 60}});

    UiDrawList list = Build(canvas);
    const auto& shape = std::get<UiShapeItem>(list.items.at(0));
    auto corners = image.GetRectTransform()->WorldCorners();
    // Looks for each projected corner among the polygon's points without asking where it stands,
    // since the winding is checked separately.
    for (const glm::vec3& corner : corners) {
        glm::vec2 expected = camera.WorldToScreenPoint(corner).position;
        bool found = false;
        for (glm::vec2 p : shape.fill) found = found || glm::distance(p, expected) < 1e-2f;
        EXPECT_TRUE(found) << "corner " << corner << " at " << expected;
    }
    EXPECT_GT(SignedDoubleArea(shape.fill), 0);

    // Seen from this side the corners project in mirrored order, so the builder has to restore the
    // winding.
    eye.GetTransform().SetLocalPosition({0, 1, 6});  // behind the canvas, looking at its back
    eye.GetTransform().LookAt({0, 1, 0});
    EXPECT_GT(SignedDoubleArea(std::get<UiShapeItem>(Build(canvas).items.at(0)).fill), 0)
        << "still clockwise";

    eye.GetTransform().LookAt({0, 1, 20});  // facing away
    EXPECT_TRUE(Build(canvas).items.empty());
}
