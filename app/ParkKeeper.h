#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "ParkSaveFile.h"
#include "engine/core/Ref.h"
#include "engine/core/Status.h"
#include "engine/rx/SubscriptionBag.h"
#include "game/Game.h"
#include "game/WelcomeBackView.h"

namespace engine {
class Application;
}

// Keeps the player's park between launches. At start it reads the save, checks it against the
// scene and hands the park to the game to rebuild (or starts a new park: --new-game, no save, a bad
// one, which is set aside in one line); it offers the earnings while away. It then saves the park:
// at once when the game starts, after every purchase, on completion and when away earnings are
// collected; every SaveIntervalSeconds of play; when the program is paused or hidden; and when the
// run ends (window closed, SIGTERM, SIGINT). A restart (key R, PLAY AGAIN, the restart popups)
// starts a new park and saves it over the old one.
//
// The wall clock: the system's, or for a headless run one that starts at --now (else at the save's
// own time, so a run from a save repeats exactly) and goes with the game clock, never past the
// system's unless --now says so.
class ParkKeeper {
public:
    static constexpr double SaveIntervalSeconds = 10.0;  // of play

    struct Settings {
        std::string path;  // empty: the park is not kept, for the reason below
        std::string notKept;  // why there is no path ("no folder for the player's files: ...")
        bool playersOwn = true;  // the default file, whose folder is made when missing
        bool newGame = false;
        bool headless = false;
        std::optional<double> now;  // Unix seconds at start
        std::function<double()> systemClock;  // Unix seconds; the system's unless a test gives its own
    };
    ParkKeeper(engine::Application& app, Settings settings);

    // After the scene has loaded and before its first frame: reads the save and sets the park the
    // game rebuilds. The game is the scene's, loaded but not started.
    void Prepare(Game& game);
    void Attach(Game& game);
    // The scene was reloaded and `next` is a new park: saved at once, over the old one.
    void Restart(Game& next);
    // After every frame.
    void AfterFrame(Game* game);
    // The run has ended: the last save.
    void Finish(Game* game);

private:
    double WallNow() const;
    void Save(Game& game);
    void SetAside(const std::string& damage);
    void Offer(double savedAt, double steadyIncome, int64_t uncollected);
    void OnPause(bool paused);
    void Say(const std::string& line);

    engine::Application& _app;
    Settings _settings;
    ParkSaveFile _file;
    double _clockBase = 0.0;  // Unix seconds at game time 0 of a headless run
    double _realOffset = 0.0;  // --now minus the system clock, for a window
    engine::Ref<Game> _game;  // the game being kept; followed across restarts
    engine::Ref<WelcomeBackView> _welcome;
    std::optional<SavedPark> _restoring;  // read at Prepare, offered once the game has started
    bool _savedThisGame = false;
    bool _writable = true;  // false when the save could not be read and must not be replaced
    double _lastSaveAt = 0.0;  // game clock
    std::optional<double> _pausedAt;  // wall clock, while paused
    std::set<std::string> _said;
    engine::SubscriptionBag _bag;
    engine::SubscriptionBag _pauseBag;
};
