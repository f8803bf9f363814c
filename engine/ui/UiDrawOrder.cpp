#include "engine/ui/UiDrawOrder.h"

#include <algorithm>

#include "engine/core/Scene.h"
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
}  // namespace

std::vector<Canvas*> UiDrawOrder::Canvases() {
    std::vector<Canvas*> canvases;
    for (Scene* scene : Scene::LoadedScenes())
        for (SceneObject* root : scene->RootObjects())
            for (Canvas* canvas : root->GetComponentsInChildren<Canvas>())
                if (canvas->IsActiveAndEnabled() && canvas->IsRoot()) canvases.push_back(canvas);
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        bool aOverlay = a->EffectiveRenderMode() == RenderMode::ScreenSpaceOverlay;
        bool bOverlay = b->EffectiveRenderMode() == RenderMode::ScreenSpaceOverlay;
        if (aOverlay != bOverlay) return bOverlay;
        return a->SortingOrder() < b->SortingOrder();
    });
    return canvases;
}

void UiDrawOrder::VisitElements(Canvas& canvas, const std::function<void(SceneObject&)>& visit) {
    if (canvas.Object().IsActiveInHierarchy()) VisitSubtree(canvas.Object(), visit);
}

}  // namespace engine
