/*
 * Turns argv into a LaunchOptions or one failure. ParseLaunchOptions binds flags, paths and sizes
 * straight to fields of the result, and gathers the values that need stricter reading as text in
 * OptionTexts. Once CLI11 has parsed, CheckValues converts that text with the small Parse
 * functions, CheckRunTimes taking the game times first, and then tests that the options agree with
 * each other. The output paths are compared last, and only for a run that is not a tool command.
 * The first failure ends the work, and fields whose option was not given keep their defaults.
 */
#include "LaunchOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <tuple>

#include "OutputPaths.h"
#include "engine/assets/Resources.h"

namespace {
// Reads TOP,BOTTOM,LEFT,RIGHT: "44,34,0,0" gives top 44 and bottom 34. The fields are written only
// after the whole text has passed, so a refused text leaves the options as they were.
bool ParseSafeArea(const std::string& text, LaunchOptions& options) {
    std::stringstream in(text);
    int values[4];
    char comma = 0;
    for (int i = 0; i < 4; ++i) {
        // Extraction fails on empty text, on a non-number and on a value too large for int, so one
        // test covers all three; blanks before a number are skipped.
        if (!(in >> values[i]) || values[i] < 0) return false;
        // A comma is expected after the first three numbers only, so "1,2,3" fails when none
        // follows the third.
        if (i < 3 && (!(in >> comma) || comma != ',')) return false;
    }
    // Reading the last number up to the end of the text sets eof. Otherwise something follows it,
    // and "1,2,3,4,5" or "1,2,3,4px" is refused.
    if (!in.eof() && in.peek() != EOF) return false;
    options.safeAreaTop = values[0];
    options.safeAreaBottom = values[1];
    options.safeAreaLeft = values[2];
    options.safeAreaRight = values[3];
    return true;
}

// Game seconds: finite and not negative. strtod alone would take "nan", "inf" and "".
bool ParseSeconds(const std::string& text, double& value) {
    char* end = nullptr;
    // strtod stops at the first character it cannot use, so "5s" leaves end at the s and is
    // refused. value is written even then; callers must use it only after true.
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && std::isfinite(value) && value >= 0.0;
}

// Digits only: CLI11 would wrap "-1" and saturate numbers beyond 64 bits.
bool ParseSeed(const std::string& text, uint64_t& value) {
    const char* end = text.data() + text.size();
    // from_chars takes no blanks or plus sign and reports overflow: 18446744073709551615 passes,
    // one more is an error. Comparing stop with end refuses a tail, as in "12x".
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

bool ParseBot(std::string text, BotKind& bot) {
    // text is a copy, so it can be lowered in place and "Greedy" matches greedy. The unsigned char
    // parameter matters because tolower is undefined for negative char values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::pair<const char*, BotKind> names[] = {{"none", BotKind::None},
                                                     {"tapper", BotKind::Tapper},
                                                     {"greedy", BotKind::Greedy},
                                                     {"saver", BotKind::Saver},
                                                     {"eager", BotKind::Eager}};
    for (const auto& [name, kind] : names)
        if (text == name) {
            bot = kind;
            return true;
        }
    return false;
}

// The options given as text, checked here rather than by CLI11.
struct OptionTexts {
    std::string safeArea, seconds, screenshotAt, seed, bot, recordFrom, recordSeconds, now, renderBudget;
};

// Unix seconds: finite, not before 1970 and not past the year 5000.
bool ParseUnixSeconds(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && std::isfinite(value) && value >= 0.0 && value <= 1e11;
}

// The longest recording: a day of game time, far beyond any clip, and a frame count an int holds.
constexpr double MaxRecordSeconds = 86400.0;
// Megapixels, beyond any screen.
constexpr double MaxRenderBudget = 1000.0;

// The game times of a run: its length, its screenshot's and its recording's.
engine::Status CheckRunTimes(const CLI::App& app, LaunchOptions& options, const OptionTexts& texts) {
    const auto& [seconds, screenshotAt, recordFrom, recordSeconds] =
        std::tie(texts.seconds, texts.screenshotAt, texts.recordFrom, texts.recordSeconds);
    double value = 0.0;
    // count tells whether the option was given at all, so leaving --seconds out keeps seconds
    // unset rather than failing on an empty text.
    if (app.count("--seconds")) {
        if (!ParseSeconds(seconds, value))
            return engine::Status::Fail("--seconds: expected a non-negative number of seconds, got " +
                                        seconds);
        options.seconds = value;
    }
    if (app.count("--screenshot-at")) {
        if (!ParseSeconds(screenshotAt, value))
            return engine::Status::Fail("--screenshot-at: expected a non-negative number of seconds, got " +
                                        screenshotAt);
        options.screenshotAt = value;
    }
    // Equal times pass: --seconds 10 with --screenshot-at 10 is accepted, with 10.5 it is not. The
    // default of 0 cannot exceed a non-negative run length, so the message quotes a text the user
    // gave.
    if (options.seconds && !options.screenshotPath.empty() && options.screenshotAt > *options.seconds)
        return engine::Status::Fail("--screenshot-at: " + screenshotAt +
                                    " is after the end of the run at --seconds " + seconds);
    if (app.count("--record-from")) {
        if (!ParseSeconds(recordFrom, value))
            return engine::Status::Fail("--record-from: expected a non-negative number of seconds, got " +
                                        recordFrom);
        options.recordFrom = value;
    }
    if (app.count("--record-seconds")) {
        // ParseSeconds lets 0 through, so the lower bound is tested again here. At 60 frames a
        // second the upper bound makes 5,184,000 frames, which an int holds.
        if (!ParseSeconds(recordSeconds, value) || value <= 0.0 || value > MaxRecordSeconds)
            return engine::Status::Fail(
                "--record-seconds: expected a number of seconds above 0 and at most 86400, got " +
                recordSeconds);
        options.recordSeconds = value;
    }
    if (options.seconds && !options.recordPath.empty() && options.recordFrom > *options.seconds)
        return engine::Status::Fail("--record-from: " + recordFrom +
                                    " is after the end of the run at --seconds " + seconds);
    return engine::Status::Ok();
}

// The checks CLI11 does not make; empty when the options hold together.
engine::Status CheckValues(const CLI::App& app, LaunchOptions& options, const OptionTexts& texts) {
    if (engine::Status times = CheckRunTimes(app, options, texts); !times) return times;
    const auto& [safeArea, seed, bot, now, renderBudget] =
        std::tie(texts.safeArea, texts.seed, texts.bot, texts.now, texts.renderBudget);
    double value = 0.0;
    if (app.count("--render-budget")) {
        if (!ParseSeconds(renderBudget, value) || value > MaxRenderBudget)
            return engine::Status::Fail("--render-budget: expected megapixels from 0 to " +
                                        std::to_string(static_cast<int>(MaxRenderBudget)) + ", got " +
                                        renderBudget);
        options.renderBudget = value;
    }
    uint64_t seedValue = 0;
    if (app.count("--seed")) {
        if (!ParseSeed(seed, seedValue))
            return engine::Status::Fail("--seed: expected a whole number from 0 to 2^64-1, got " + seed);
        options.seed = seedValue;
    }
    if (double seconds1970 = 0.0; app.count("--now")) {
        if (!ParseUnixSeconds(now, seconds1970))
            return engine::Status::Fail("--now: expected Unix seconds from 0 to 1e11, got " + now);
        options.now = seconds1970;
    }
    if (app.count("--bot") && !ParseBot(bot, options.bot))
        return engine::Status::Fail("--bot: expected none, tapper, greedy, saver or eager, got " + bot);
    if (app.count("--safe-area") && !ParseSafeArea(safeArea, options))
        return engine::Status::Fail(
            "--safe-area: expected four non-negative pixel counts TOP,BOTTOM,LEFT,RIGHT, got " + safeArea);
    const std::pair<const char*, const std::string*> paths[] = {
        {"--report", &options.reportPath},         {"--trace", &options.tracePath},
        {"--screenshot", &options.screenshotPath}, {"--chart", &options.chartPath},
        {"--record", &options.recordPath},         {"--save", &options.savePath}};
    // An empty path otherwise means the output was not asked for, so an explicit empty one, as
    // from an unset shell variable, would be dropped without a word.
    for (const auto& [name, path] : paths)
        if (app.count(name) && path->empty())
            return engine::Status::Fail(std::string(name) + ": expected a file path, got an empty text");
    if (!options.recordPath.empty() && !options.headless)
        return engine::Status::Fail("--record needs --headless");
    // bot is None both by default and when asked for as none, so either way there would be no bot
    // taps to scatter.
    if (options.randomTaps && options.bot == BotKind::None)
        return engine::Status::Fail("--random-taps: needs a --bot other than none");
    return engine::Status::Ok();
}
}  // namespace

engine::Result<LaunchOptions> ParseLaunchOptions(int argc, char** argv) {
    LaunchOptions options;
    // Set before parsing, so --scene replaces it when given; the ExistingFile check applies to a
    // given value, not to this default.
    options.scenePath = engine::Resources::Root() + "/scenes/Main.scene.json";
    CLI::App app{"Ferris Park: run a Ferris wheel in an amusement park.", "ferris-park"};
    // Numbers are taken as text and checked below, so every mistake gets a message of our own.
    OptionTexts texts;
    // The names bind by position to the members of OptionTexts. All are strings, so a different
    // order in either place would still compile and send texts to the wrong option. CLI11 keeps
    // references to them and fills them in parse.
    auto& [safeArea, seconds, screenshotAt, seed, bot, recordFrom, recordSeconds, now, renderBudget] = texts;
    app.add_option("--scene", options.scenePath, "scene file to play")->check(CLI::ExistingFile);
    app.add_flag("--headless", options.headless, "no window; fixed frame time, as fast as possible");
#if FERRIS_TUNING_PANEL
    app.add_flag("--tuning-panel", options.tuningPanel,
                 "open the tuning panel (F1, three-finger tap) at start");
#endif
    app.add_flag("--creative", options.creative,
                 "show a hand cursor where the screen is pressed, for recording clips");
    app.add_option("--seconds", seconds, "stop after this many seconds of game time (headless default 60)");
    app.add_option("--seed", seed, "seed all randomness for repeatable runs");
    app.add_option("--bot", bot, "automatic player: none, tapper, greedy, saver or eager");
    app.add_flag("--random-taps", options.randomTaps,
                 "the bot's taps land on random points of the screen, buttons included, not the middle");
    app.add_option("--report", options.reportPath, "write a JSON report at the end");
    app.add_option("--trace", options.tracePath, "write one JSON line per game event");
    app.add_option("--chart", options.chartPath, "write an SVG chart of money and income over the run");
    auto* shot = app.add_option("--screenshot", options.screenshotPath, "render one frame to this PNG");
    // needs makes parsing fail when --screenshot-at comes without --screenshot; the recording
    // times below depend on --record in the same way.
    app.add_option("--screenshot-at", screenshotAt, "game time of the screenshot in seconds")->needs(shot);
    auto* record =
        app.add_option("--record", options.recordPath, "headless: record a 60 fps video with ffmpeg");
    app.add_option("--record-from", recordFrom, "game time where the recording starts, in seconds")
        ->needs(record);
    app.add_option("--record-seconds", recordSeconds, "length of the recording in game seconds (default 5)")
        ->needs(record);
    app.add_option("--save", options.savePath,
                   "keep the park in this file: restored at start if it is there, saved as the game goes "
                   "(a window keeps the player's own; a headless run keeps none without it)");
    app.add_flag("--new-game", options.newGame, "start a new park and save it over the kept one");
    app.add_option("--now", now,
                   "the wall clock at start, in Unix seconds, for the earnings while away (a headless run's "
                   "clock then goes with the game's; without it, it starts at the save's own time)");
    app.add_option("--safe-area", safeArea, "safe-area insets in pixels: TOP,BOTTOM,LEFT,RIGHT");
    app.add_option("--width", options.width, "window width in pixels")->check(CLI::Range(64, 8192));
    app.add_option("--height", options.height, "window height in pixels")->check(CLI::Range(64, 8192));
    app.add_option("--samples", options.samples, "multisampling of the drawn frames, 1 for none (default 4)")
        ->check(CLI::Range(1, 16));
    app.add_option("--render-budget", renderBudget,
                   "draw the 3D scene at most at this many megapixels, fewer while frames run late (never "
                   "below one pixel per window point; the HUD keeps the screen's); 0, the default, for all");
    // require_subcommand(1) makes a bare tool an error and allows one command at a time, which
    // lets the commands share toolScenePath.
    auto* tool =
        app.add_subcommand("tool", "design-time tools that work on a scene file")->require_subcommand(1);
    for (auto [name, kind, what] :
         {std::tuple{"layout", SceneToolKind::Layout, "lay out every wheel stand"},
          std::tuple{"colors", SceneToolKind::Colors, "colour every gondola row"},
          std::tuple{"bake-nav", SceneToolKind::BakeNav,
                     "bake the navigation mesh of a scene and write it beside the scene file"}}) {
        auto* command = tool->add_subcommand(name, what);
        command->add_option("SCENE", options.toolScenePath, "scene file")
            ->required()
            ->check(CLI::ExistingFile);
        // The callback runs during parse, after this loop has ended, so kind is copied into it,
        // while options, which lives until the function returns, is held by reference.
        command->callback([&options, kind = kind] { options.tool = kind; });
    }
    auto* sounds = tool->add_subcommand("sounds", "render every sound of a recipes file to NAME.wav files");
    sounds->add_option("RECIPES", options.toolScenePath, "sound recipes file (.sounds.json)")
        ->required()
        ->check(CLI::ExistingFile);
    sounds->add_option("DIR", options.toolOutputDirectory, "folder for the WAV files")
        ->required()
        ->check(CLI::ExistingDirectory);
    sounds->callback([&options] { options.tool = SceneToolKind::Sounds; });
    // CallForHelp derives from ParseError, so it has to be caught first, or --help would come out
    // as a failure.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        options.help = app.help();
        return options;
    } catch (const CLI::ParseError& e) {
        return engine::Status::Fail(e.what());
    }
    if (engine::Status valid = CheckValues(app, options, texts); !valid) return valid;
    // The callbacks have set tool by now; with a tool nothing is played, so the run's output files
    // are not compared.
    if (!options.tool)
        if (engine::Status outputs = CheckOutputPaths(options); !outputs) return outputs;
    return options;
}
