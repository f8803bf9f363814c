/*
 * Plays the shipped scene twice in one process, in two separate worlds with the same seed, and
 * demands identical event lists. PlayedEvents builds an application, loads the scene, lets the bot
 * play and records game events as text stamped with the frame number. The first world is destroyed
 * before the second is built, so a difference points to state that outlived its world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Bot.h"
#include "engine/app/Application.h"
#include "engine/app/EngineSystems.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshBakeFile.h"
#include "engine/nav/NavSystem.h"
#include "engine/rx/SubscriptionBag.h"
#include "engine/ui/UiSystem.h"
#include "game/Game.h"
#include "game/GameComponents.h"

namespace {
const std::string ScenePath = FERRIS_ASSET_DIR "/scenes/Main.scene.json";

// The shipped scene played by the greedy bot with seed 1 for `seconds`, in a world of its own, as
// the events the trace writes.
std::vector<std::string> PlayedEvents(double seconds) {
    engine::ApplicationSettings settings;
    settings.headless = true;
    settings.needsDisplay = false;
    engine::Application app(settings);
    // Seeding comes before the systems and the scene are set up, so random numbers drawn while
    // loading repeat as well.
    app.GetWorld().GetRandom().Seed(1);
    engine::AddEngineSystems(app.GetWorld());  // no display
    engine::SceneLoader::LoadSceneFile(app.GetScene(), ScenePath);
    engine::NavSystem& nav = *app.FindSystem<engine::NavSystem>();
    // The bake file has to be named before Rebuild for it to be of use there.
    nav.SetBakeFile(engine::NavMeshBakeFile::PathFor(ScenePath));
    EXPECT_EQ(nav.Rebuild().Error(), "");
    Game& game = *app.GetScene().FindObjectOfType<Game>();
    Bot bot(BotKind::Greedy, game, *app.FindSystem<engine::UiSystem>());
    std::vector<std::string> events;
    const engine::Time& clock = app.GetWorld().GetTime();
    auto at = [&clock] { return std::to_string(clock.FrameCount()) + " "; };
    // Declared after the events and the clock that the handlers capture by reference, so it is
    // destroyed before them.
    engine::SubscriptionBag bag;
    GameEvents& on = game.Events();
    bag.Add(on.arrive.AsObservable().Subscribe([&](const GondolaPassage& p) {
        events.push_back(at() + "arrive " + std::to_string(p.gondolaId) + " " + std::to_string(p.passengers));
    }));
    bag.Add(on.board.AsObservable().Subscribe([&](const Boarding& b) {
        events.push_back(at() + "board " + std::to_string(b.gondolaId) + " " + std::to_string(b.count));
    }));
    bag.Add(on.payout.AsObservable().Subscribe(
        [&](const Payout& p) { events.push_back(at() + "payout " + std::to_string(p.money)); }));
    bag.Add(on.purchase.AsObservable().Subscribe(
        [&](const Purchase& p) { events.push_back(at() + "purchase " + std::to_string(p.money)); }));
    bag.Add(on.field.AsObservable().Subscribe(
        [&](int index) { events.push_back(at() + "field " + std::to_string(index)); }));
    // At 60 frames a second, 120 seconds are 7200 frames; counting frames keeps the length
    // independent of the machine's speed.
    const long frames = static_cast<long>(seconds * 60.0);
    app.Run({[&] { return clock.FrameCount() < frames; }, [&] { bot.BeforeFrame(); }, [] {}});
    return events;
}
}  // namespace

TEST(TwoWorldsTrace, TheSameSceneAndSeedPlayTheSameEventsInEveryWorldOfAProcess) {
    RegisterGameComponents();
    const std::vector<std::string> first = PlayedEvents(120.0);
    const std::vector<std::string> second = PlayedEvents(120.0);
    // Two empty lists would be equal too, so the run must first prove that something happened.
    ASSERT_GT(first.size(), 50u);
    EXPECT_EQ(first, second) << "templates, caches and counters the first world left must not show";
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](const std::string& event) {
        return event.ends_with(" field 1");
    })) << "the first Expand, with its wheel's templates, is played too";
    bool firstGondolaIsOne = false;
    for (const std::string& event : first)
        if (event.find(" arrive ") != std::string::npos) {
            // The first arrival alone decides. The spaces around the number keep gondola 10 or 12
            // from passing as 1.
            firstGondolaIsOne = event.find(" arrive 1 ") != std::string::npos;
            break;
        }
    EXPECT_TRUE(firstGondolaIsOne) << "a world counts its gondolas from 1";
}
