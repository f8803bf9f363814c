/*
 * Turns one canvas's tree into screen-pixel shapes and text boxes. AppendCanvas refreshes the
 * canvas, walks its elements parents first, and syncs each rect before taking the matrix that
 * ElementProjection maps its points with. Images become rounded paths, built in local units and
 * then projected; labels become the upright box around their projected corners. An image whose
 * fill, or a label whose box, has a point behind the camera is left out whole.
 */
#include "engine/ui/UiDrawListBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawOrder.h"
#include "engine/ui/UiImage.h"

namespace engine {
namespace {
constexpr float CornerMaxErrorPixels = 0.25f;
constexpr int MaxCornerSegments = 24;
constexpr float MinEdgePixels = 0.01f;

// An element's local points on the screen.
class ElementProjection {
public:
    // The matrix is taken once here, so build this after the element's placement is synced; later
    // moves are not seen.
    ElementProjection(const Canvas& canvas, const Transform& element)
        : _canvas(canvas), _toWorld(element.LocalToWorldMatrix()) {}

    std::optional<glm::vec2> operator()(glm::vec2 local) const {
        std::optional<ScreenPoint> point =
            _canvas.WorldToScreenPoint(glm::vec3(_toWorld * glm::vec4(local, 0, 1)));
        if (!point || point->behindCamera) return std::nullopt;
        return point->position;
    }
    // Screen pixels per local unit upwards at a local point, measured over a long step because
    // overlay coordinates are whole screen pixels and floats lose the fine digits.
    float PixelsPerUnit(glm::vec2 local) const {
        // At 2 pixels per unit the two points land 128 pixels apart and the result is 2. If either
        // has no screen position the result is 0, which makes AppendText drop its label and
        // AppendImage use square corners.
        constexpr float Step = 64.0f;
        std::optional<glm::vec2> here = (*this)(local), above = (*this)(local + glm::vec2(0, Step));
        return here && above ? glm::distance(*here, *above) / Step : 0.0f;
    }

private:
    const Canvas& _canvas;
    glm::mat4 _toWorld;
};

// Adds a quarter turn with both ends included, so segments + 1 points; segments must be above
// zero, as it divides the angle.
void AppendArc(std::vector<glm::vec2>& path, glm::vec2 centre, float radius, float startAngle, int segments) {
    for (int i = 0; i <= segments; ++i) {
        float angle =
            startAngle + glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        path.push_back(centre + radius * glm::vec2(std::cos(angle), std::sin(angle)));
    }
}

// Counter-clockwise in the element's y-up space, starting at the bottom edge's right end.
std::vector<glm::vec2> RoundedRectPath(UiRect rect, float radius, int segments) {
    glm::vec2 min = rect.min, max = rect.Max();
    if (segments == 0 || radius <= 0.0f) return {{max.x, min.y}, max, {min.x, max.y}, min};
    std::vector<glm::vec2> path;
    // Each arc starts a quarter turn after the last; the straight edges need no points of their
    // own, since they join one arc's end to the next one's start.
    AppendArc(path, {max.x - radius, min.y + radius}, radius, -glm::half_pi<float>(), segments);
    AppendArc(path, {max.x - radius, max.y - radius}, radius, 0.0f, segments);
    AppendArc(path, {min.x + radius, max.y - radius}, radius, glm::half_pi<float>(), segments);
    AppendArc(path, {min.x + radius, min.y + radius}, radius, glm::pi<float>(), segments);
    return path;
}

// False when part of the path lies behind the camera or nothing of it is left to fill.
bool ProjectClockwise(const ElementProjection& project, const std::vector<glm::vec2>& local,
                      std::vector<glm::vec2>& screen) {
    screen.clear();
    float doubleArea = 0.0f;
    for (glm::vec2 point : local) {
        std::optional<glm::vec2> projected = project(point);
        if (!projected) return false;
        // Arcs of a pill meet where the straight edge has no length; ImGui's anti-aliasing turns
        // such zero-length edges into stray dots.
        if (screen.empty() || glm::distance(screen.back(), *projected) > MinEdgePixels)
            screen.push_back(*projected);
    }
    if (screen.size() > 1 && glm::distance(screen.back(), screen.front()) <= MinEdgePixels) screen.pop_back();
    if (screen.size() < 3) return false;
    // Shoelace sum: (0,0), (10,0), (10,10), (0,10) gives +200 and stays as it is; the same points
    // backwards give -200 and are reversed.
    for (size_t i = 0; i < screen.size(); ++i) {
        glm::vec2 a = screen[i], b = screen[(i + 1) % screen.size()];
        doubleArea += a.x * b.y - b.x * a.y;
    }
    // With y down, a positive area is clockwise on screen; a canvas seen from behind flips it.
    if (doubleArea < 0.0f) std::reverse(screen.begin(), screen.end());
    return true;
}

void AppendImage(const UiImage& image, const RectTransform& rect, const ElementProjection& project,
                 UiDrawList& list) {
    UiRect bounds = rect.Rect();
    if (bounds.size.x <= 0.0f || bounds.size.y <= 0.0f) return;
    float pixelsPerUnit = project.PixelsPerUnit(glm::vec2(0.0f));
    // At most half the shorter side, or neighbouring arcs would overlap: a radius of 50 on a 100
    // by 40 image becomes 20, a pill.
    float radius = std::min(image.CornerRadius(), std::min(bounds.size.x, bounds.size.y) * 0.5f);
    UiShapeItem shape;
    shape.fillColor = image.DrawColor();
    if (!ProjectClockwise(
            project,
            RoundedRectPath(bounds, radius, UiDrawListBuilder::CornerSegments(radius * pixelsPerUnit)),
            shape.fill))
        return;
    float width = image.OutlineWidth();
    if (width > 0.0f && bounds.size.x > width && bounds.size.y > width) {
        // The path is the stroke's centre line: width 4 on that 100 by 40 pill gives a 96 by 36
        // inset with radius 18, so both curves share their centres and the stroke's outer side
        // meets the fill's edge.
        UiRect inset{bounds.min + width * 0.5f, bounds.size - width};
        float insetRadius = std::max(radius - width * 0.5f, 0.0f);
        int segments = UiDrawListBuilder::CornerSegments(insetRadius * pixelsPerUnit);
        if (ProjectClockwise(project, RoundedRectPath(inset, insetRadius, segments), shape.outline)) {
            shape.outlineWidth = width * pixelsPerUnit;
            shape.outlineColor = image.WithStateLook(image.OutlineColor());
        }
    }
    list.items.push_back(std::move(shape));
}

void AppendText(const Text& text, const RectTransform& rect, const ElementProjection& project,
                float canvasPixelsPerUnit, UiDrawList& list) {
    if (text.GetText().empty() || text.FontSize() <= 0.0f) return;
    UiRect bounds = rect.Rect();
    glm::vec2 local[4] = {
        bounds.min, {bounds.min.x, bounds.Max().y}, bounds.Max(), {bounds.Max().x, bounds.min.y}};
    UiTextItem item;
    // Starts inside out so that the first corner sets both ends.
    item.boxMin = glm::vec2(INFINITY);
    item.boxMax = glm::vec2(-INFINITY);
    for (glm::vec2 corner : local) {
        std::optional<glm::vec2> projected = project(corner);
        if (!projected) return;
        item.boxMin = glm::min(item.boxMin, *projected);
        item.boxMax = glm::max(item.boxMax, *projected);
    }
    item.text = text.GetText();
    item.pixelSize = text.FontSize() * project.PixelsPerUnit(bounds.Center());
    // The element's own scale goes into pixelSize alone: font size 40 on a canvas at 2 pixels per
    // unit, in an element scaled by 1.2, draws at 96 and bakes at 80.
    item.bakeSize = text.FontSize() * canvasPixelsPerUnit;
    item.color = text.DrawColor();
    item.horizontal = text.GetHorizontalAlignment();
    item.vertical = text.GetVerticalAlignment();
    item.bold = text.Bold();
    if (text.OutlineWidth() > 0.0f) {
        // Scales with the element, so a popping label keeps its proportions.
        item.outlineWidth = text.OutlineWidth() * project.PixelsPerUnit(bounds.Center());
        item.outlineColor = text.OutlineColor();
        item.outlineColor.a *= item.color.a;
    }
    // Zero when the label is scaled to nothing or the upper measuring point lies behind the
    // camera.
    if (item.pixelSize > 0.0f) list.items.push_back(std::move(item));
}
}  // namespace

int UiDrawListBuilder::CornerSegments(float radiusPixels) {
    // This also keeps acos below in range: a radius under an eighth of a pixel would give it an
    // argument below -1.
    if (radiusPixels <= CornerMaxErrorPixels * 2.0f) return 0;
    // For 20 pixels the step is acos(0.9875), about 0.158 radians; a quarter turn holds 9.92 of
    // them, so 10 segments. From about 117 pixels on, the cap of 24 holds.
    float step = std::acos(1.0f - CornerMaxErrorPixels / radiusPixels);
    int segments = static_cast<int>(std::ceil(glm::half_pi<float>() / step));
    return std::clamp(segments, 1, MaxCornerSegments);
}

void UiDrawListBuilder::AppendCanvas(Canvas& canvas, UiDrawList& list) {
    canvas.Refresh();
    RectTransform& canvasRect = canvas.GetRectTransform();
    // Comes ahead of the walk because the canvas's own scale is measured before any element is
    // visited.
    canvasRect.SyncPlacement();
    float canvasPixelsPerUnit =
        ElementProjection(canvas, canvas.GetTransform()).PixelsPerUnit(glm::vec2(0.0f));
    UiDrawOrder::VisitElements(canvas, [&](SceneObject& object) {
        auto* rect = object.GetComponent<RectTransform>();
        if (!rect) return;
        rect->SyncPlacement();
        ElementProjection project(canvas, object.GetTransform());
        for (Graphic* graphic : object.GetComponents<Graphic>()) {
            if (!graphic->Enabled()) continue;
            if (auto* image = dynamic_cast<UiImage*>(graphic))
                AppendImage(*image, *rect, project, list);
            else if (auto* text = dynamic_cast<Text*>(graphic))
                AppendText(*text, *rect, project, canvasPixelsPerUnit, list);
        }
    });
}

}  // namespace engine
