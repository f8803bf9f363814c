#include "SceneTrial.h"

#include <memory>

#include "Bot.h"
#include "CurrentGame.h"
#include "engine/app/Application.h"
#include "engine/app/EngineSystems.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/AppServices.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/Game.h"

namespace {
constexpr const char* SourceName = "trial.scene.json";

// Even frames press, odd frames release, walking a 5 x 3 lattice over the screen.
void Tap(engine::World& world, int frame) {
    constexpr int Columns = 5, Rows = 3;
    int tap = (frame / 2) % (Columns * Rows);
    glm::vec2 point =
        world.GetScreen().Size() * glm::vec2((tap % Columns + 0.5f) / Columns, (tap / Columns + 0.5f) / Rows);
    if (frame % 2 == 0)
        world.GetInput().PointerDown(point);
    else
        world.GetInput().PointerUp(point);
}
}  // namespace

SceneTrial::Outcome SceneTrial::Run(const nlohmann::json& document, int frames) {
    engine::ApplicationSettings settings;
    settings.headless = true;
    settings.needsDisplay = false;
    settings.headlessFrameSeconds = FrameSeconds;
    // A world of its own: its clock, input and random numbers start fresh, whatever else runs.
    engine::Application app(settings);
    app.GetWorld().GetRandom().Seed(1);
    // What a trial finds is its outcome; the engine's warnings (a copy given up on) would be noise
    // around the thousands of documents a fuzzer tries.
    app.GetWorld().GetAppServices().GetLog().SetEnabled(false);
    engine::AddEngineSystems(app.GetWorld());  // no display
    Outcome outcome;
    try {
        engine::SceneLoader::Build(app.GetScene(), document, SourceName);
    } catch (const engine::LoadError& error) {
        outcome.error = error.what();
        return outcome;
    }
    // Restart popups reload the scene; this one reloads from the same document.
    app.GetScene().SetLoader(
        [&document](engine::Scene& scene) { engine::SceneLoader::Build(scene, document, SourceName); });
    if (const engine::Status rebuilt = app.FindSystem<engine::NavSystem>()->Rebuild(); !rebuilt) {
        outcome.error = std::string(SourceName) + ": navigation mesh: " + rebuilt.Error();
        return outcome;
    }
    // With a game, the greedy bot plays it, so purchases happen too when the money allows. A restart
    // brings a new game, which the bot follows; a scene that lost its game gets the lattice taps.
    CurrentGame current(app.GetScene());
    std::unique_ptr<Bot> bot;
    if (Game* game = current.Get())
        bot = std::make_unique<Bot>(BotKind::Greedy, *game, *app.FindSystem<engine::UiSystem>());
    auto beforeFrame = [&] {
        if (bot && current.Get())
            bot->BeforeFrame();
        else
            Tap(app.GetWorld(), outcome.frames);
    };
    auto afterFrame = [&] {
        ++outcome.frames;
        if (current.Follow() && bot) bot->Follow(*current.Get());
    };
    app.Run({[&] { return outcome.frames < frames; }, beforeFrame, afterFrame});
    return outcome;
}
