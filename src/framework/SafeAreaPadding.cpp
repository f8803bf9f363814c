/*
 * Works out how far each edge of a UI rectangle has to move to clear the screen's insets, then
 * rebuilds size and anchored position from the corrected offsets. Edges are compared in screen
 * pixels and the result is divided by the canvas scale to get back to canvas units.
 */
#include "framework/SafeAreaPadding.h"

#include <algorithm>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

void SafeAreaPadding::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("_margin", _margin, {.min = 0, .unit = "px"});
}

void SafeAreaPadding::Apply() {
    auto* rect = Object().GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = engine::Canvas::Of(Object());
    if (!rect || !canvas) return;
    const float scale = canvas->ScaleFactor();
    // The negated test also refuses a NaN scale, which would spread through the divisions below.
    if (!(scale > 0.0f)) return;
    if (!_designOffsetMin) {
        const glm::vec2 size = rect->SizeDelta(), pivot = rect->Pivot();
        const glm::vec2 position = rect->AnchoredPosition();
        // The anchored position is where the pivot lies: position 10, size 100 and pivot 0.5 give
        // offsets of -40 and 60.
        _designOffsetMin = position - size * pivot;
        _designOffsetMax = position + size * (glm::vec2(1.0f) - pivot);
    }
    const glm::vec2 screen = GetWorld().GetScreen().Size();
    const glm::vec4 area = GetWorld().GetScreen().SafeArea();  // x, y from the bottom, width, height
    const glm::vec2 insetMin(area.x, area.y);
    const glm::vec2 insetMax = screen - glm::vec2(area.x + area.z, area.y + area.w);
    glm::vec2 offsetMin = *_designOffsetMin, offsetMax = *_designOffsetMax;
    for (int axis = 0; axis < 2; ++axis) {
        // Edges in screen pixels, from the bottom-left corner, as the design places them.
        const float low = rect->AnchorMin()[axis] * screen[axis] + offsetMin[axis] * scale;
        const float high = rect->AnchorMax()[axis] * screen[axis] + offsetMax[axis] * scale;
        // With an inset of 47, a margin of 8, the edge at 20 and a scale of 2, it moves in by (55
        // - 20) / 2 = 17.5 units; an edge already clear moves by 0.
        if (insetMin[axis] > 0.0f) offsetMin[axis] += std::max(0.0f, insetMin[axis] + _margin - low) / scale;
        if (insetMax[axis] > 0.0f)
            offsetMax[axis] -= std::max(0.0f, high - (screen[axis] - insetMax[axis] - _margin)) / scale;
    }
    const glm::vec2 size = offsetMax - offsetMin;
    const glm::vec2 position = offsetMin + size * rect->Pivot();
    if (rect->SizeDelta() != size) rect->SetSizeDelta(size);
    if (rect->AnchoredPosition() != position) rect->SetAnchoredPosition(position);
}
