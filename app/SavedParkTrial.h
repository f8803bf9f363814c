#pragma once

#include <memory>
#include <string>

#include "CurrentGame.h"
#include "engine/app/Application.h"

class Game;
class ParkKeeper;
struct ParkState;

// Reads saves in a scene loaded once, as the program reads park.json at start: a save that is
// damaged or does not fit the scene's game is kept aside byte for byte; one that fits is rebuilt by
// the reloaded scene's game through the park keeper and played for a few frames by the greedy bot.
// The rebuilt park must be the saved one, and what the keeper saves of it must read and fit again.
// The save's fuzzer and its regression cases hold it to that.
class SavedParkTrial {
public:
    static constexpr int DefaultFrames = 20;
    static constexpr float FrameSeconds = 1.0f / 20.0f;

    // The component types must be registered before. `folder` is the trial's own: its save is
    // made, replaced and set aside there. Throws the scene's LoadError.
    SavedParkTrial(const std::string& scenePath, std::string folder);
    ~SavedParkTrial();

    struct Outcome {
        std::string refusal;  // why the save was not restored; empty when it was
        std::string fault;  // the promise the save's reading or restoring broke; empty when none
        int frames = 0;  // frames played from the restored park
    };
    Outcome Run(const std::string& text, int frames = DefaultFrames);

private:
    std::string Refuse(const std::string& text, const std::string& refusal) const;
    std::string Restore(const std::string& text, int frames, Outcome& outcome);
    std::string Play(Game& game, ParkKeeper& keeper, const ParkState& saved, int frames, int& played);

    std::string _folder;
    std::string _path;
    engine::Application _app;
    std::unique_ptr<CurrentGame> _current;
};
