#pragma once

#include <functional>
#include <vector>

namespace engine {

class World;

class Canvas;
class SceneObject;

// The order the UI is drawn in, which is also the order presses see it from the back: what is
// drawn later lies on top.
class UiDrawOrder {
public:
    // The root canvases of the loaded scenes that are active and enabled: camera and world-space
    // canvases first, then overlay canvases; within each group by sorting order, then scene order.
    static std::vector<Canvas*> Canvases(World& world);
    // The active objects of a canvas's tree, each before its children, siblings in order.
    static void VisitElements(Canvas& canvas, const std::function<void(SceneObject&)>& visit);
};

}  // namespace engine
