#include "engine/app/EngineSystems.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AppServices.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/GlContext.h"
#include "engine/render/ImGuiGlBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/ImGuiCanvasRenderer.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// The order is the frame's:
// - tweens first: fixed-step tweens move the arms before physics steps, and frame tweens settle
//   before walkers move and tasks look at the result;
// - navigation before tasks: a task waiting for a walker to arrive sees this frame's positions;
// - physics after the fixed-step tweens; in the render phase it shows the interpolated poses, and
//   the animation system then poses the figures, before the world is drawn;
// - the UI last, over the world (headless runs still deliver clicks, laying out what a press asks
//   about);
// - sound after everything: as an input filter it only notes the first touch (the browser lets
//   sound start there) and lets every event through.
void AddEngineSystems(World& world, EngineSystemsSettings settings) {
    world.AddSystem(std::make_unique<TweenSystem>());
    world.AddSystem(std::make_unique<NavSystem>(world.GetScene()));
    world.AddSystem(std::make_unique<TaskScheduler>());
    world.AddSystem(std::make_unique<PhysicsSystem>());
    world.AddSystem(std::make_unique<AnimationSystem>(world, settings.display != nullptr));
    std::unique_ptr<CanvasRenderer> hud;
    if (settings.display) {
        world.AddSystem(std::make_unique<RenderSystem>(*settings.display));
        auto renderer = std::make_unique<ImGuiCanvasRenderer>(
            std::make_unique<ImGuiGlBackend>(settings.display->Dialect()));
        // A missing or damaged font face is said once, in the world's log, as the HUD is made.
        if (const std::string& reason = renderer->Fonts().FallbackReason(); !reason.empty())
            world.GetAppServices().GetLog().Warning(reason);
        hud = std::move(renderer);
    }
    world.AddSystem(std::make_unique<UiSystem>(std::move(hud)));
    if (settings.audio) world.AddSystem(std::make_unique<AudioSystem>(std::move(settings.audio)));
}

Status AddEngineSystems(Application& app, std::unique_ptr<AudioOutput> audio) {
    EngineSystemsSettings settings;
    settings.display = app.Gl();
    settings.audio = std::move(audio);
    AddEngineSystems(app.GetWorld(), std::move(settings));
    const RenderSystem* render = app.GetWorld().FindSystem<RenderSystem>();
    if (const Status built = render ? render->Built() : Status::Ok(); !built)
        return Status::Fail("cannot draw on this display: " + built.Error());
    return Status::Ok();
}

}  // namespace engine
