/*
 * Switches off the renderers found at start; this code does not touch ones added later.
 */
#include "field/DisableRenderersOnStart.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

void DisableRenderersOnStart::Start() {
    for (engine::Renderer* renderer : Object().GetComponentsInChildren<engine::Renderer>())
        renderer->SetEnabled(false);
}
