#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/RunProgram.h"
#include "support/TestTempDir.h"

using nlohmann::json;

namespace {
// Objects of the main scene that the cases below break.
constexpr int ParametersId = 3;
constexpr int GroundId = 10;
constexpr int QueueId = 300;
constexpr int GameId = 400;
constexpr int CameraRigId = 410;
constexpr int FieldId = 1000;
constexpr int RouteId = 1001;
constexpr int WheelId = 1002;
constexpr int CornerId = 1010;
constexpr int ProfitPointId = 1020;

const json& MainScene() {
    static const json scene = [] {
        std::ifstream in(FERRIS_ASSET_DIR "/scenes/Main.scene.json");
        return json::parse(in);
    }();
    return scene;
}

json& ObjectWithId(json& scene, int id) {
    for (json& object : scene["objects"])
        if (object["id"] == id) return object;
    throw std::runtime_error("the main scene has no object " + std::to_string(id));
}

json& ComponentOf(json& scene, int id, const std::string& type) {
    for (json& component : ObjectWithId(scene, id)["components"])
        if (component["type"] == type) return component;
    throw std::runtime_error("object " + std::to_string(id) + " has no " + type);
}

json& Tuning(json& scene) {
    return ComponentOf(scene, ParametersId, "Parameters");
}
json& GameFields(json& scene) {
    return ComponentOf(scene, GameId, "Game");
}
json& WheelOverrides(json& scene) {
    return ObjectWithId(scene, WheelId)["overrides"]["FerrisWheelContainer"];
}

void AddObject(json& scene, json object) {
    scene["objects"].push_back(std::move(object));
}

void RemoveObject(json& scene, int id) {
    json& objects = scene["objects"];
    for (auto it = objects.begin(); it != objects.end(); ++it)
        if ((*it)["id"] == id) {
            objects.erase(it);
            return;
        }
}

// A text edit for what the JSON library cannot hold: values beyond a double, bare NaN.
std::function<std::string(std::string)> Replace(std::string from, std::string to) {
    return [from, to](std::string text) {
        size_t at = text.find(from);
        if (at == std::string::npos) throw std::runtime_error("no " + from + " in the scene text");
        return text.replace(at, from.size(), to);
    };
}

struct SceneCase {
    const char* what;
    std::function<void(json&)> edit;
    // What the one error line says after "<scene file>: ".
    std::string expected;
    std::function<std::string(std::string)> text = nullptr;
};

std::vector<SceneCase> BadScenes() {
    return {
        {"truncated file", [](json&) {}, "not valid JSON",
         [](std::string text) { return text.substr(0, text.size() / 2); }},
        {"empty file", [](json&) {}, "not valid JSON", [](std::string) { return std::string(); }},
        {"bare NaN", [](json&) {}, "not valid JSON", Replace("\"_guestSpeed\":8", "\"_guestSpeed\":NaN")},
        {"number beyond a double", [](json&) {}, "not valid JSON (",
         Replace("\"_guestSpeed\":8", "\"_guestSpeed\":1e999")},
        {"misspelt top-level key", [](json& s) { s["object"] = json::array(); },
         "unknown top-level key \"object\""},
        {"text for a count", [](json& s) { Tuning(s)["_gondolaCapacity"] = "four"; },
         "object 'Parameters' / Parameters / _gondolaCapacity: expected an integer >= 0, got \"four\""},
        {"fraction for money", [](json& s) { GameFields(s)["_initialMoney"] = 300.5; },
         "object 'Game' / Game / _initialMoney: expected an integer, got 300.5"},
        {"number for a name", [](json& s) { ObjectWithId(s, FieldId)["name"] = 7; },
         "object '#1000' / name: expected a text, got 7"},
        {"list for a flag", [](json& s) { ObjectWithId(s, FieldId)["active"] = {true}; },
         "object 'Field 1' / active: expected true or false, got [true]"},
        {"object for a reference",
         [](json& s) {
             GameFields(s)["_exitGuestsController"] = {{"id", 350}};
         },
         "object 'Game' / Game / _exitGuestsController: expected an object id, got {\"id\":350}"},
        {"missing exit controller", [](json& s) { GameFields(s).erase("_exitGuestsController"); },
         "object 'Game' / Game / _exitGuestsController: missing required field"},
        {"missing route corners", [](json& s) { ComponentOf(s, RouteId, "EarnerRoute").erase("_vertices"); },
         "object 'Earner Route' / EarnerRoute / _vertices: missing required field"},
        {"missing queue entrance",
         [](json& s) { ComponentOf(s, QueueId, "GuestQueue").erase("_enterPosition"); },
         "object 'Guest Queue 1' / GuestQueue / _enterPosition: missing required field"},
        {"null wheel", [](json& s) { ComponentOf(s, FieldId, "Field")["_ferrisWheel"] = nullptr; },
         "object 'Field 1' / Field / _ferrisWheel: must refer to"},
        {"dangling field",
         [](json& s) {
             GameFields(s)["_fieldsByLevel"] = {1000, 1100, 1999};
         },
         "object 'Game' / Game / _fieldsByLevel: refers to object 1999, which is not in the file"},
        {"dangling parent", [](json& s) { ObjectWithId(s, CornerId)["parent"] = 4242; },
         "object 'Corner 1' / parent: refers to object 4242, which is not in the file"},
        {"route where the wheel belongs",
         [](json& s) { ComponentOf(s, FieldId, "Field")["_ferrisWheel"] = RouteId; },
         "object 'Field 1' / Field / _ferrisWheel: object 1001 ('Earner Route') is not"},
        {"wheel without slots", [](json& s) { WheelOverrides(s)["_maxGondolaCount"] = 0; },
         "object 'Ferris Wheel 1' / FerrisWheelContainer / _maxGondolaCount: expected an integer >= 1 and <= "
         "360, "
         "got 0"},
        {"wheel with a hundred million slots",
         [](json& s) { WheelOverrides(s)["_maxGondolaCount"] = 100000000; },
         "object 'Ferris Wheel 1' / FerrisWheelContainer / _maxGondolaCount: expected an integer >= 1 and <= "
         "360"},
        {"negative weight radius", [](json& s) { WheelOverrides(s)["_weightRadius"] = -0.5; },
         "object 'Ferris Wheel 1' / FerrisWheelContainer / _weightRadius: expected a number >= 0, got -0.5"},
        {"route with one corner",
         [](json& s) { ComponentOf(s, RouteId, "EarnerRoute")["_vertices"] = {CornerId}; },
         "object 'Earner Route' / EarnerRoute / _vertices: expected at least 2 entries, got 1"},
        {"no fields", [](json& s) { GameFields(s)["_fieldsByLevel"] = json::array(); },
         "object 'Game' / Game / _fieldsByLevel: expected at least 1 entries, got 0"},
        {"no camera framings",
         [](json& s) { ComponentOf(s, CameraRigId, "FieldCameraRig")["_framingsByLevel"] = json::array(); },
         "object 'Camera Rig' / FieldCameraRig / _framingsByLevel: expected at least 1 entries, got 0"},
        {"negative gondola capacity", [](json& s) { Tuning(s)["_gondolaCapacity"] = -1; },
         "object 'Parameters' / Parameters / _gondolaCapacity: expected an integer >= 0, got -1"},
        {"negative queue length", [](json& s) { Tuning(s)["_guestQueueLength"] = -5; },
         "object 'Parameters' / Parameters / _guestQueueLength: expected an integer >= 0, got -5"},
        {"queue length beyond an int", [](json& s) { Tuning(s)["_guestQueueLength"] = 3000000000LL; },
         "object 'Parameters' / Parameters / _guestQueueLength: expected an integer >= 0, got 3000000000"},
        {"NaN as text", [](json& s) { Tuning(s)["_boostDuration"] = "NaN"; },
         "object 'Parameters' / Parameters / _boostDuration: expected a number >= 0, got \"NaN\""},
        {"infinity as text in a position",
         [](json& s) {
             ObjectWithId(s, CornerId)["position"] = {-15, "Infinity", -22};
         },
         "object 'Corner 1' / position: expected a number, got \"Infinity\""},
        {"float overflow", [](json& s) { Tuning(s)["_guestSpeed"] = 1e300; },
         "object 'Parameters' / Parameters / _guestSpeed: expected a number within float range, got 1e+300"},
        {"zero hue cycle", [](json& s) { Tuning(s)["_gondolaGradationCycle"] = 0; },
         "object 'Parameters' / Parameters / _gondolaGradationCycle: expected an integer >= 1, got 0"},
        {"unknown ease", [](json& s) { Tuning(s)["_mergeEase1"] = "Bouncy"; },
         "object 'Parameters' / Parameters / _mergeEase1: expected one of "},
        {"unknown template", [](json& s) { ObjectWithId(s, WheelId)["template"] = "Prefabs/Ferris Wheeel"; },
         "object 'Ferris Wheel 1' / template: no template at \"Prefabs/Ferris Wheeel\""},
        {"template outside the assets",
         [](json& s) { ObjectWithId(s, WheelId)["template"] = "../scenes/Main.scene"; },
         "object 'Ferris Wheel 1' / template: no template at \"../scenes/Main.scene\""},
        {"number for a template", [](json& s) { ObjectWithId(s, ProfitPointId)["template"] = 5; },
         "object 'Profit Point 1' / template: expected a text, got 5"},
        {"override of a component the template lacks",
         [](json& s) {
             ObjectWithId(s, WheelId)["overrides"] = {{"FerrisWheelContaner", {{"_rotationSpeed", 3}}}};
         },
         "object 'Ferris Wheel 1' / overrides: the template root has no FerrisWheelContaner"},
        {"misspelt override field", [](json& s) { WheelOverrides(s)["_maxGondolaCuont"] = 4; },
         "object 'Ferris Wheel 1' / FerrisWheelContainer / _maxGondolaCuont: unknown field"},
        {"overrides on a plain object",
         [](json& s) {
             ObjectWithId(s, FieldId)["overrides"] = {{"Field", json::object()}};
         },
         "object 'Field 1' / overrides: expected {\"Type\": {fields}} on a template instance"},
        {"list of components as an object",
         [](json& s) { ObjectWithId(s, GroundId)["components"] = json::object(); },
         "object 'Ground' / components: expected a list, got {}"},
        {"grid of a missing template",
         [](json& s) {
             AddObject(s, {{"id", 9000},
                           {"name", "Crates"},
                           {"components",
                            {{{"type", "StackedItems"}, {"itemTemplate", "Prefabs/No Such Crate"}}}}});
         },
         "object 'Crates' / StackedItems / itemTemplate: no template at \"Prefabs/No Such Crate\""},
        {"grid of a trillion copies",
         [](json& s) {
             AddObject(s, {{"id", 9000},
                           {"name", "Crates"},
                           {"components",
                            {{{"type", "StackedItems"},
                              {"itemTemplate", "Prefabs/Gondola Arm"},
                              {"xCount", 100000},
                              {"yCount", 100000},
                              {"zCount", 100}}}}});
         },
         "object 'Crates' / StackedItems / xCount: xCount x yCount x zCount makes 1000000000000 copies"},
        {"ground without width",
         [](json& s) {
             ObjectWithId(s, GroundId)["scale"] = {0, 1, 0};
         },
         "navigation mesh: navmesh: the walkable ground has no width or no depth"},
        {"no tuning table", [](json& s) { RemoveObject(s, ParametersId); },
         "Prefabs/Ferris Wheel: object 'Ferris Wheel' / FerrisWheelContainer / Parameters: needs one active "
         "in the scene"},
        {"inactive tuning table", [](json& s) { ObjectWithId(s, ParametersId)["active"] = false; },
         "Prefabs/Ferris Wheel: object 'Ferris Wheel' / FerrisWheelContainer / Parameters: needs one active "
         "in the scene"},
    };
}

int LineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

class BadInputTest : public testing::Test {
protected:
    BadInputTest() {
        dir = TestTempDir() + "/bad-input-" + testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }

    std::string Write(const std::string& name, const std::string& text) const {
        std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Status 2, nothing on stdout and one line on stderr that holds expected.
    static void ExpectOneClearLine(const ProgramResult& result, const std::string& expected) {
        EXPECT_FALSE(result.timedOut) << "hangs";
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(LineCount(result.err), 1) << result.err;
        EXPECT_EQ(result.err.rfind("ferris-park: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(expected), std::string::npos) << result.err;
    }

    void ExpectNoFile(const std::string& path) const {
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << path << ".tmp";
    }

    std::string dir;
};
}  // namespace

TEST_F(BadInputTest, EveryBrokenSceneStopsWithOneLineNamingTheFaultAndWritesNothing) {
    std::string report = dir + "/report.json", trace = dir + "/trace.jsonl";
    for (const SceneCase& c : BadScenes()) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(report);
        std::filesystem::remove(trace);
        json scene = MainScene();
        c.edit(scene);
        std::string text = scene.dump();
        if (c.text) text = c.text(text);
        std::string path = Write("broken.scene.json", text);
        ProgramResult result = RunFerrisPark({"--headless", "--seconds", "1", "--seed", "1", "--scene", path,
                                              "--report", report, "--trace", trace});
        // Faults found inside a template instance name the template file.
        bool inTemplate = std::string(c.expected).rfind("Prefabs/", 0) == 0;
        ExpectOneClearLine(result, inTemplate ? std::string(c.expected) : path + ": " + c.expected);
        ExpectNoFile(report);
        ExpectNoFile(trace);
    }
}

TEST_F(BadInputTest, TheUneditedSceneRunsSoTheCasesAboveEachShowTheirOwnFault) {
    std::string path = Write("main.scene.json", MainScene().dump());
    ProgramResult result = RunFerrisPark({"--headless", "--seconds", "1", "--seed", "1", "--scene", path});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
}

TEST_F(BadInputTest, BadOptionValuesStopWithOneLineNamingTheOption) {
    std::string shot = dir + "/shot.png";
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--headless", "--seconds", ""}, "--seconds: expected a non-negative number of seconds, got "},
        {{"--headless", "--seconds", "nan"}, "--seconds: expected a non-negative number of seconds, got nan"},
        {{"--headless", "--seconds", "1e999"},
         "--seconds: expected a non-negative number of seconds, got 1e999"},
        {{"--headless", "--seconds", "1", "--seconds", "2"}, "--seconds"},
        {{"--headless", "--seed", "-1"}, "--seed: expected a whole number from 0 to 2^64-1, got -1"},
        {{"--headless", "--seed", "99999999999999999999999"}, "--seed: expected a whole number"},
        {{"--headless", "--seed", "1.5"}, "--seed: expected a whole number"},
        {{"--headless", "--bot", "1"}, "--bot: expected none, tapper or greedy, got 1"},
        {{"--headless", "--bot"}, "--bot"},
        {{"--headless", "--screenshot", shot, "--screenshot-at", "-1"},
         "--screenshot-at: expected a non-negative number of seconds, got -1"},
        {{"--headless", "--screenshot", shot, "--screenshot-at", "nan"},
         "--screenshot-at: expected a non-negative number of seconds, got nan"},
        {{"--headless", "--seconds", "1", "--screenshot", shot, "--screenshot-at", "5"},
         "--screenshot-at: 5 is after the end of the run at --seconds 1"},
        {{"--headless", "--width", "10"}, "--width"},
        {{"--headless", "--safe-area", "1,2,3,-4"}, "--safe-area: expected four non-negative pixel counts"},
        {{"--headless", "--safe-area", "1,2,3,4,5"}, "--safe-area: expected four non-negative pixel counts"},
        {{"--headless", "--scene", dir}, "--scene"},
        {{"--headless", "Main.scene.json"}, "Main.scene.json"},
        {{"--headless", "--seconds", "1", "--report", ""},
         "--report: expected a file path, got an empty text"},
        {{"--headless", "--seconds", "1", "--trace", ""}, "--trace: expected a file path, got an empty text"},
    };
    for (const auto& [arguments, expected] : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        ExpectOneClearLine(RunFerrisPark(arguments), expected);
        ExpectNoFile(shot);
    }
}

TEST_F(BadInputTest, UnwritableOutputStopsWithOneLineNamingThePathAndLeavesNoReport) {
    std::string file = Write("file", "x");
    std::string report = dir + "/report.json";
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--report", dir + "/missing/report.json"}, dir + "/missing/report.json: cannot be written"},
        {{"--report", dir}, dir + ": cannot be written"},
        {{"--report", file + "/report.json"}, file + "/report.json: cannot be written"},
        {{"--trace", dir + "/missing/trace.jsonl", "--report", report},
         dir + "/missing/trace.jsonl: cannot be written"},
        {{"--trace", dir, "--report", report}, dir + ": cannot be written"},
        {{"--trace", "/dev/full", "--report", report}, "/dev/full: cannot be written"},
        {{"--screenshot", file + "/shot.png", "--report", report}, file + "/shot.png: cannot be written"},
    };
    for (const auto& [outputs, expected] : cases) {
        SCOPED_TRACE(::testing::PrintToString(outputs));
        std::vector<std::string> arguments = {"--headless", "--seconds", "1", "--seed", "1"};
        arguments.insert(arguments.end(), outputs.begin(), outputs.end());
        ExpectOneClearLine(RunFerrisPark(arguments), expected);
        ExpectNoFile(report);
        ExpectNoFile(dir + "/missing");
    }
}

TEST_F(BadInputTest, ZeroSecondsEndsAHeadlessRunAtOnce) {
    for (const char* seconds : {"0", "1e-50"}) {
        SCOPED_TRACE(seconds);
        std::string report = dir + "/report.json";
        ProgramResult result = RunFerrisPark({"--headless", "--seconds", seconds, "--report", report});
        EXPECT_FALSE(result.timedOut) << "hangs";
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::ifstream in(report);
        EXPECT_EQ(json::parse(in)["frames"], 0);
    }
}

TEST_F(BadInputTest, DamagedStageStoreIsSetAsideAndTheGameStillRuns) {
    const std::pair<const char*, std::string> stores[] = {
        {"garbage",
         "\x7f"
         "ELF garbage \xff\xfe\n\n"},
        {"nothing", ""},
        {"wrong header", "ferris-park-prefs 9\n3 Ingame\n"},
        {"bad value", "ferris-park-prefs 1\nthree Ingame\n"},
        {"cut short", "ferris-park-prefs 1\n3 Ing"},
    };
    std::string store = dir + "/prefs.txt";
    for (const auto& [what, contents] : stores) {
        SCOPED_TRACE(what);
        std::filesystem::remove(store + ".corrupt");
        Write("prefs.txt", contents);
        ProgramResult result =
            RunFerrisPark({"--headless", "--seconds", "1", "--seed", "1"}, {{"FERRIS_PARK_DATA", dir}});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_FALSE(std::filesystem::exists(store));
        std::ifstream aside(store + ".corrupt", std::ios::binary);
        std::stringstream kept;
        kept << aside.rdbuf();
        EXPECT_EQ(kept.str(), contents) << "the damaged file is kept as it was";
    }
}

TEST_F(BadInputTest, SoundStageStoreIsLeftAsItIs) {
    const std::string contents = "ferris-park-prefs 1\n3 Ingame\n";
    std::string store = Write("prefs.txt", contents);
    ProgramResult result =
        RunFerrisPark({"--headless", "--seconds", "1", "--seed", "1"}, {{"FERRIS_PARK_DATA", dir}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::ifstream in(store, std::ios::binary);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), contents);
    EXPECT_FALSE(std::filesystem::exists(store + ".corrupt"));
}
