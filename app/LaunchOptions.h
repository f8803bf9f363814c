#pragma once

#include <cstdint>
#include <optional>
#include <string>

enum class BotKind { None, Tapper, Greedy };

// What the command line asked for. Defaults give the windowed game on the main scene.
struct LaunchOptions {
    std::string scenePath;
    bool headless = false;
    std::optional<float> seconds;  // game seconds; headless runs default to 60
    std::optional<uint64_t> seed;
    BotKind bot = BotKind::None;
    std::string reportPath;
    std::string tracePath;
    std::string screenshotPath;
    float screenshotAt = 0.0f;
    int safeAreaTop = 0, safeAreaBottom = 0, safeAreaLeft = 0, safeAreaRight = 0;
    int width = 540, height = 960;
    int samples = 4;  // multisampling of the drawn frames; 1 for none
    // `tool bake-nav SCENE`: bake that scene's navigation mesh instead of playing.
    std::string bakeNavScene;

    float RunSeconds() const { return seconds.value_or(headless ? 60.0f : 0.0f); }
};

// Parses argv. On bad options returns nullopt with one line in error; on --help, nullopt with the
// usage text in help.
std::optional<LaunchOptions> ParseLaunchOptions(int argc, char** argv, std::string& error, std::string& help);
