#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "SceneTool.h"
#include "engine/core/Status.h"

// The automatic players. The tapper only taps; the others buy too: the greedy bot whatever it can
// afford, Expand first, then Add, and Merge only when Add is at MAX; the saver the same without ever
// merging; the eager bot whatever it can afford, Merge with free slots too.
enum class BotKind { None, Tapper, Greedy, Saver, Eager };

// What the command line asked for. Defaults give the windowed game on the main scene.
struct LaunchOptions {
    std::string scenePath;
    bool headless = false;
    std::optional<double> seconds;  // game seconds; headless runs default to 60
    std::optional<uint64_t> seed;
    BotKind bot = BotKind::None;
    bool randomTaps = false;  // the bot taps random screen points, drawn from the seed
    std::string reportPath;
    std::string tracePath;
    std::string chartPath;  // SVG chart of money and income over the run
    std::string screenshotPath;
    double screenshotAt = 0.0;  // game seconds
    bool tuningPanel = false;  // open the tuning panel at start
    bool creative = false;  // the touch cursor for recording clips, off in the shipped scene
    std::string recordPath;  // headless video of the frames from recordFrom on, through ffmpeg
    double recordFrom = 0.0;  // game seconds
    double recordSeconds = 5.0;
    std::string savePath;  // --save: the park's file; empty for the player's own (windows) or none (headless)
    bool newGame = false;  // start a new park and save it over the kept one
    std::optional<double> now;  // Unix seconds: the wall clock at start
    int safeAreaTop = 0, safeAreaBottom = 0, safeAreaLeft = 0, safeAreaRight = 0;
    int width = 540, height = 960;
    int samples = 4;  // multisampling of the drawn frames; 1 for none
    double renderBudget = 0.0;  // megapixels the 3D scene is drawn at, at most (RenderScale); 0 for no limit
    // `tool layout|colors|bake-nav SCENE`: work on the scene file instead of playing
    std::optional<SceneToolKind> tool;
    std::string toolScenePath;
    std::string toolOutputDirectory;  // `tool sounds RECIPES DIR`
    std::string help;  // the usage text when --help was asked: print it and run nothing

    // Game seconds to run: --seconds, else 60 headless; none means until the window closes.
    std::optional<double> RunSeconds() const {
        if (seconds) return seconds;
        return headless ? std::optional<double>(60.0) : std::nullopt;
    }
};

// Parses argv; fails with one line on bad options. On --help only `help` is set.
engine::Result<LaunchOptions> ParseLaunchOptions(int argc, char** argv);
