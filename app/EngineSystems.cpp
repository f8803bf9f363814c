#include "EngineSystems.h"

#include <memory>

#include "engine/anim/AnimationSystem.h"
#include "engine/app/Application.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/GlContext.h"
#include "engine/render/ImGuiGlBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/ImGuiCanvasRenderer.h"
#include "engine/ui/UiSystem.h"

// Order matters: fixed-step tweens move the arms before physics steps; frame tweens settle and
// walkers move before tasks resume; physics shows its interpolated poses and the figures take
// theirs before the world is drawn; the UI draws over the world (headless runs still lay it out
// and deliver clicks, but pose no figures).
void AddEngineSystems(engine::Application& app) {
    app.AddSystem(std::make_unique<engine::TweenSystem>());
    app.AddSystem(std::make_unique<engine::NavSystem>(app.GetScene()));
    app.AddSystem(std::make_unique<engine::TaskScheduler>());
    app.AddSystem(std::make_unique<engine::PhysicsSystem>());
    app.AddSystem(std::make_unique<engine::AnimationSystem>());
    std::unique_ptr<engine::CanvasRenderer> hud;
    if (app.HasDisplay()) {
        app.AddSystem(std::make_unique<engine::RenderSystem>(*app.Gl()));
        hud = std::make_unique<engine::ImGuiCanvasRenderer>(
            std::make_unique<engine::ImGuiGlBackend>(app.Gl()->Dialect()));
    }
    app.AddSystem(std::make_unique<engine::UiSystem>(std::move(hud)));
}
