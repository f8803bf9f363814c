#include "LaunchOptions.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <map>
#include <sstream>

namespace {
bool ParseSafeArea(const std::string& text, LaunchOptions& options) {
    std::stringstream in(text);
    int values[4];
    char comma = 0;
    for (int i = 0; i < 4; ++i) {
        if (!(in >> values[i]) || values[i] < 0) return false;
        if (i < 3 && (!(in >> comma) || comma != ',')) return false;
    }
    if (!in.eof() && in.peek() != EOF) return false;
    options.safeAreaTop = values[0];
    options.safeAreaBottom = values[1];
    options.safeAreaLeft = values[2];
    options.safeAreaRight = values[3];
    return true;
}
}  // namespace

std::optional<LaunchOptions> ParseLaunchOptions(int argc, char** argv, std::string& error, std::string& help) {
    LaunchOptions options;
    options.scenePath = std::string(FERRIS_ASSET_DIR) + "/scenes/Main.scene.json";
    CLI::App app{"Ferris Park: run a Ferris wheel in an amusement park.", "ferris-park"};
    std::string safeArea, seconds;
    std::optional<uint64_t> seed;
    std::map<std::string, BotKind> bots{{"none", BotKind::None}, {"tapper", BotKind::Tapper}, {"greedy", BotKind::Greedy}};
    app.add_option("--scene", options.scenePath, "scene file to play")->check(CLI::ExistingFile);
    app.add_flag("--headless", options.headless, "no window; fixed frame time, as fast as possible");
    app.add_option("--seconds", seconds, "stop after this many seconds of game time (headless default 60)");
    app.add_option("--seed", seed, "seed all randomness for repeatable runs");
    app.add_option("--bot", options.bot, "automatic player: none, tapper or greedy")
        ->transform(CLI::CheckedTransformer(bots, CLI::ignore_case));
    app.add_option("--report", options.reportPath, "write a JSON report at the end");
    app.add_option("--trace", options.tracePath, "write one JSON line per game event");
    auto* shot = app.add_option("--screenshot", options.screenshotPath, "render one frame to this PNG");
    app.add_option("--screenshot-at", options.screenshotAt, "game time of the screenshot in seconds")
        ->needs(shot)
        ->check(CLI::NonNegativeNumber);
    app.add_option("--safe-area", safeArea, "safe-area insets in pixels: TOP,BOTTOM,LEFT,RIGHT");
    app.add_option("--width", options.width, "window width in pixels")->check(CLI::Range(64, 8192));
    app.add_option("--height", options.height, "window height in pixels")->check(CLI::Range(64, 8192));
    app.add_option("--samples", options.samples, "multisampling of the drawn frames, 1 for none (default 4)")
        ->check(CLI::Range(1, 16));
    auto* tool = app.add_subcommand("tool", "scene tools instead of playing")->require_subcommand(1);
    tool->add_subcommand("bake-nav", "bake the navigation mesh of a scene and write it beside the scene file")
        ->add_option("SCENE", options.bakeNavScene, "scene file")
        ->required()
        ->check(CLI::ExistingFile);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        help = app.help();
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return std::nullopt;
    }
    if (!seconds.empty()) {
        char* end = nullptr;
        float value = std::strtof(seconds.c_str(), &end);
        if (!end || *end != '\0' || !std::isfinite(value) || value < 0) {
            error = "--seconds: expected a non-negative number of seconds, got " + seconds;
            return std::nullopt;
        }
        options.seconds = value;
    }
    if (!safeArea.empty() && !ParseSafeArea(safeArea, options)) {
        error = "--safe-area: expected four non-negative pixel counts TOP,BOTTOM,LEFT,RIGHT, got " + safeArea;
        return std::nullopt;
    }
    options.seed = seed;
    return options;
}
