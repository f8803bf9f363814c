#include "engine/ui/UiDrawOrder.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {
void VisitSubtree(SceneObject& object, const std::function<void(SceneObject&)>& visit) {
    if (!object.IsActiveSelf()) return;
    visit(object);
    // A copy: a visit may reparent or create children.
    std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* child : children) VisitSubtree(child->Object(), visit);
}

// Where an object comes in a depth-first walk of the loaded scenes: its scene, its root among the
// scene's roots, then its sibling index on each level down to it.
std::vector<std::uint64_t> WalkPosition(const SceneObject& object) {
    std::vector<std::uint64_t> position;
    const Transform* t = &object.GetTransform();
    for (; t->Parent(); t = t->Parent()) position.push_back(static_cast<std::uint64_t>(t->SiblingIndex()));
    position.push_back(t->Object().CreationOrder());
    std::reverse(position.begin(), position.end());
    return position;
}
}  // namespace

std::vector<Canvas*> UiDrawOrder::Canvases(World& world) {
    struct Entry {
        Canvas* canvas;
        bool overlay;
        std::vector<std::uint64_t> walkPosition;
    };
    std::vector<Entry> entries;
    for (Canvas* canvas : Canvas::Enabled(world))
        if (canvas->IsActiveAndEnabled() && canvas->IsRoot())
            entries.push_back({canvas, canvas->EffectiveRenderMode() == RenderMode::ScreenSpaceOverlay,
                               WalkPosition(canvas->Object())});
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.overlay != b.overlay) return b.overlay;
        if (a.canvas->SortingOrder() != b.canvas->SortingOrder())
            return a.canvas->SortingOrder() < b.canvas->SortingOrder();
        return a.walkPosition < b.walkPosition;
    });
    std::vector<Canvas*> canvases;
    for (const Entry& entry : entries) canvases.push_back(entry.canvas);
    return canvases;
}

void UiDrawOrder::VisitElements(Canvas& canvas, const std::function<void(SceneObject&)>& visit) {
    if (canvas.Object().IsActiveInHierarchy()) VisitSubtree(canvas.Object(), visit);
}

}  // namespace engine
