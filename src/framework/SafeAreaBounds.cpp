#include "framework/SafeAreaBounds.h"

#include <glm/common.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

void SafeAreaBounds::Awake() {
    target = Object().GetComponent<engine::RectTransform>();
    ApplySafeArea();
}

void SafeAreaBounds::ApplySafeArea() {
    engine::RectTransform* rect = target.Get();
    if (!rect) return;
    glm::vec4 area = GetWorld().GetScreen().SafeArea();  // x, y from the bottom, width, height; pixels
    glm::vec2 screen = GetWorld().GetScreen().Size();
    glm::vec2 boxMin = glm::vec2(area.x, area.y) / screen;
    glm::vec2 boxMax = glm::vec2(area.x + area.z, area.y + area.w + TopAllowancePixels) / screen;
    // Clamped, not replaced: anchors already inside the area keep their place.
    rect->SetAnchors(glm::clamp(rect->AnchorMin(), boxMin, boxMax),
                     glm::clamp(rect->AnchorMax(), boxMin, boxMax));
}
