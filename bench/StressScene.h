/*
 * Builds a headless application around one scene file, fills it with guests and runs it until they
 * are under way, so a caller gets a crowd already in motion. Construction does all the setup in
 * order; afterwards Frame and Frames advance the same application that Nav and AgentParams read
 * from.
 */
#pragma once

#include <stdexcept>
#include <string>

#include "bench/GameTypesAtStartUp.h"
#include "engine/app/Application.h"
#include "engine/app/EngineSystems.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"
#include "guests/WanderingGuests.h"

// The stress scene as the program plays it headless, with `guests` guests wandering its park, after
// the path queue has planned everyone's first route.
class StressScene {
public:
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    explicit StressScene(int guests) : app(Settings()) {
        app.GetWorld().GetRandom().Seed(1);
        engine::AddEngineSystems(app.GetWorld());
        engine::SceneLoader::LoadSceneFile(app.GetScene(),
                                           std::string(FERRIS_ASSET_DIR) + "/scenes/Stress.scene.json");
        // A failed rebuild throws out of the constructor, so no caller ever holds a scene without
        // its navigation mesh.
        if (const engine::Status rebuilt = app.FindSystem<engine::NavSystem>()->Rebuild(); !rebuilt)
            throw std::runtime_error("navigation mesh: " + rebuilt.Error());
        wanderers = app.GetScene().FindObjectOfType<WanderingGuests>();
        wanderers->SetCount(guests);
        // 300 frames of 1/60 s are five seconds of game time.
        Frames(300);
    }

    void Frame() { Frames(1); }
    void Frames(int count) {
        int left = count;
        // The condition counts down as it is asked: for a count of 1 it answers true once, then
        // false.
        app.Run({[&] { return left-- > 0; }, nullptr, nullptr});
    }

    const engine::NavSystem& Nav() const { return *app.FindSystem<engine::NavSystem>(); }
    // Speed, acceleration and size of the guests as they walk.
    engine::NavAgentParams AgentParams() const {
        // Needs at least one guest, as front() of an empty list is undefined.
        const Guest& guest = *wanderers->Guests().front();
        return Nav().Crowd()->Params(guest.Agent().Handle());
    }

    engine::Application app;
    WanderingGuests* wanderers = nullptr;

private:
    static engine::ApplicationSettings Settings() {
        engine::ApplicationSettings settings;
        settings.headless = true;
        settings.needsDisplay = false;
        settings.headlessFrameSeconds = FrameSeconds;
        return settings;
    }
};
