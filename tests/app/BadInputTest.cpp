/*
 * Runs the game program as a child process on broken input and checks its exit status, its stderr
 * text and the files it leaves. Scene cases copy the parsed main scene, apply one edit, dump it to
 * a file and pass that file to a headless run; the other tests feed bad options, output paths,
 * stage stores and special files. Refusals go through one shared check for status 2 and a single
 * error line, while damaged stores and an oversized bake must still end in status 0. Each test
 * works in its own folder, emptied before it starts, but the cases of one test share that folder.
 * So cases that write there clear or overwrite what the one before left.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "support/FileContents.h"
#include "support/RunProgram.h"
#include "support/TestTempDir.h"

using nlohmann::json;

namespace {
// Objects of the main scene that the cases below break.
constexpr int ParametersId = 3;
constexpr int GroundId = 10;
// The object after this one, 301, is also used below: the expected messages call it 'Entry Point',
// and it is the one the first queue makes its guests at. Renumbering the queue in the scene
// therefore affects both ids.
constexpr int QueueId = 300;
constexpr int GameId = 400;
constexpr int CameraRigId = 410;
constexpr int FieldId = 1000;
constexpr int RouteId = 1001;
constexpr int WheelId = 1002;
constexpr int CornerId = 1010;
constexpr int ProfitPointId = 1020;
constexpr int SoundsId = 2300;

// Parses the asset once, on first use, and hands out a const reference. Callers that want to edit
// must copy it first, so no case can change what the next one starts from.
const json& MainScene() {
    static const json scene = [] {
        // FERRIS_ASSET_DIR has to be a string literal, since it is joined to the rest of the path
        // at compile time. If the file cannot be opened the parse below throws, and the test that
        // asked for the scene fails.
        std::ifstream in(FERRIS_ASSET_DIR "/scenes/Main.scene.json");
        return json::parse(in);
    }();
    return scene;
}

// Returns a reference into the scene, so that an edit through it changes the scene itself. It
// lasts only until the objects array grows or shrinks: AddObject and RemoveObject can both
// invalidate it.
json& ObjectWithId(json& scene, int id) {
    for (json& object : scene["objects"])
        if (object["id"] == id) return object;
    // An exception rather than a null result, so a case whose target was renumbered in the asset
    // fails loudly instead of running an unedited scene.
    throw std::runtime_error("the main scene has no object " + std::to_string(id));
}

// Finds the object by id, then its first component of that type; a second one of the same type is
// out of reach. A missing object and a missing component throw different messages.
json& ComponentOf(json& scene, int id, const std::string& type) {
    for (json& component : ObjectWithId(scene, id)["components"])
        if (component["type"] == type) return component;
    throw std::runtime_error("object " + std::to_string(id) + " has no " + type);
}

// The tuning values sit in the Parameters component of object 3. The second-table case also passes
// this result to push_back, to append a copy of the whole component.
json& Tuning(json& scene) {
    return ComponentOf(scene, ParametersId, "Parameters");
}
json& GameFields(json& scene) {
    return ComponentOf(scene, GameId, "Game");
}
// The indexing creates missing levels as it goes, so a case can set an override even where the
// wheel instance has none for this component yet.
json& WheelOverrides(json& scene) {
    return ObjectWithId(scene, WheelId)["overrides"]["FerrisWheelContainer"];
}

// Takes the object by value, so callers can write it as a braced list. Growing the array may move
// its elements, so don't hold a reference from ObjectWithId across this call.
void AddObject(json& scene, json object) {
    scene["objects"].push_back(std::move(object));
}

// Unlike ObjectWithId, an id that is not there leaves the scene as it is, without an exception.
void RemoveObject(json& scene, int id) {
    json& objects = scene["objects"];
    for (auto it = objects.begin(); it != objects.end(); ++it)
        if ((*it)["id"] == id) {
            // Erasing invalidates the iterator, so the loop must end here. It also means that just
            // the first object with this id goes.
            objects.erase(it);
            return;
        }
}

// A text edit for what the JSON library cannot hold: values beyond a double, bare NaN.
std::function<std::string(std::string)> Replace(std::string from, std::string to) {
    // The lambda keeps its own copies of both strings, because it is stored in a case and runs
    // long after the arguments are gone.
    return [from, to](std::string text) {
        size_t at = text.find(from);
        // The search text must match the dump exactly, with no space after the colon, as in
        // "_guestSpeed":8. If the asset's speed changes, this throws instead of letting the case
        // run on valid text.
        if (at == std::string::npos) throw std::runtime_error("no " + from + " in the scene text");
        // Replaces the first match and nothing after it: "_guestSpeed":8 becomes
        // "_guestSpeed":1e999, and the rest of the scene stays valid.
        return text.replace(at, from.size(), to);
    };
}

// One way to break the scene. The edit works on the parsed tree and the optional text step works
// on the dump made from it, so a case can use either or both.
struct SceneCase {
    const char* what;
    // Must be set even when there is nothing to change, because the test calls it without a check;
    // the text-only cases pass an empty lambda.
    std::function<void(json&)> edit;
    // What the one error line says after "<scene file>: ".
    std::string expected;
    // Left null when the dump is to be written unchanged; the test checks for that before calling
    // it.
    std::function<std::string(std::string)> text = nullptr;
};

// The table of faults. An expectation may be just the start or a fragment of the message, since it
// is searched for inside the error line. One that begins with "Prefabs/" is matched without the
// scene path in front, so that prefix is reserved for faults reported against a template file.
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
         "object 'Parameters' / Parameters / _gondolaCapacity: expected an integer >= 0 and <= 1000, got "
         "\"four\""},
        {"fraction for money", [](json& s) { GameFields(s)["_initialMoney"] = 300.5; },
         "object 'Game' / Game / _initialMoney: expected an integer, got 300.5"},
        {"number for a name", [](json& s) { ObjectWithId(s, FieldId)["name"] = 7; },
         "object '#1000' / name: expected a text, got 7"},
        {"list for a flag", [](json& s) { ObjectWithId(s, FieldId)["active"] = {true}; },
         "object 'Field 1' / active: expected true or false, got [true]"},
        {"object for a reference",
         [](json& s) {
             // A braced list whose entries are all pairs starting with a string becomes a JSON
             // object, so this is {"id":350}. The id inside may be fine; the fault is that a
             // reference has to be the bare number.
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
             // These entries are plain numbers, so the list becomes a JSON array. The expected
             // message names 1999, so the two ids before it have to resolve.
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
         "object 'Parameters' / Parameters / _gondolaCapacity: expected an integer >= 0 and <= 1000, got -1"},
        {"gondola seating the largest int", [](json& s) { Tuning(s)["_gondolaCapacity"] = 2147483647; },
         "object 'Parameters' / Parameters / _gondolaCapacity: expected an integer >= 0 and <= 1000, got "
         "2147483647"},
        {"negative queue length", [](json& s) { Tuning(s)["_guestQueueLength"] = -5; },
         "object 'Parameters' / Parameters / _guestQueueLength: expected an integer >= 0, got -5"},
        {"queue length beyond an int", [](json& s) { Tuning(s)["_guestQueueLength"] = 3000000000LL; },
         "object 'Parameters' / Parameters / _guestQueueLength: expected an integer >= 0, got 3000000000"},
        {"NaN as text", [](json& s) { Tuning(s)["_boostDuration"] = "NaN"; },
         "object 'Parameters' / Parameters / _boostDuration: expected a number >= 0, got \"NaN\""},
        {"infinity as text in a position",
         [](json& s) {
             // One text entry among numbers. JSON has no literal for infinity, so the word can
             // arrive only as a string, and it must not be converted to a number.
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
             // Replaces the whole overrides object, so the misspelt component name is its sole
             // entry and no other override can fail first.
             ObjectWithId(s, WheelId)["overrides"] = {{"FerrisWheelContaner", {{"_rotationSpeed", 3}}}};
         },
         "object 'Ferris Wheel 1' / overrides: the template root has no FerrisWheelContaner"},
        {"misspelt override field", [](json& s) { WheelOverrides(s)["_maxGondolaCuont"] = 4; },
         "object 'Ferris Wheel 1' / FerrisWheelContainer / _maxGondolaCuont: unknown field"},
        {"overrides on a plain object",
         [](json& s) {
             // Builds {"Field": {}}. Even with no fields in it, an override is refused here
             // because the object is not made from a template.
             ObjectWithId(s, FieldId)["overrides"] = {{"Field", json::object()}};
         },
         "object 'Field 1' / overrides: expected {\"Type\": {fields}} on a template instance"},
        {"list of components as an object",
         [](json& s) { ObjectWithId(s, GroundId)["components"] = json::object(); },
         "object 'Ground' / components: expected a list, got {}"},
        {"sound the recipes lack",
         [](json& s) { ObjectWithId(s, SoundsId)["components"][0]["_coinSound"] = "ding"; },
         "object 'Sounds' / GameSounds / _coinSound: no sound \"ding\" in Audio/Sounds.sounds.json"},
        {"recipes file outside the assets",
         [](json& s) { ObjectWithId(s, SoundsId)["components"][0]["_recipes"] = "../Audio/Sounds"; },
         "object 'Sounds' / GameSounds / _recipes: \"../Audio/Sounds\" leaves the resource folder"},
        {"an effect on the object the first queue makes its guests at",
         [](json& s) {
             // Three brace levels make an array holding one object: the inner pair is the "type"
             // entry, the next level the component, the outer one the list. It replaces any
             // components object 301 had.
             ObjectWithId(s, QueueId + 1)["components"] = {{{"type", "ParticleSystem"}}};
         },
         "object 'Guest Queue 1' / GuestQueue / _instantiatePosition: points at 'Entry Point', which the "
         "ParticleSystem on 'Entry Point' removes (an effect removes its object when done)"},
        {"a grid over the object the first queue makes its guests at",
         [](json& s) {
             // The grid goes on the queue object itself, not on 'Entry Point'. By the expected
             // message a grid replaces its object's children, so the point is lost through its
             // parent.
             ObjectWithId(s, QueueId)["components"].push_back(
                 {{"type", "StackedItems"}, {"itemTemplate", "Prefabs/Profit Point Anchor"}});
         },
         "object 'Guest Queue 1' / GuestQueue / _instantiatePosition: points at 'Entry Point', which the "
         "StackedItems on 'Guest Queue 1' removes (a grid replaces the children of its object)"},
        {"grid of a missing template",
         [](json& s) {
             // AddObject puts this at the end of the list, with nothing but an id, a name and the
             // grid component. The message has to find the object by the name given here.
             AddObject(s, {{"id", 9000},
                           {"name", "Crates"},
                           {"components",
                            {{{"type", "StackedItems"}, {"itemTemplate", "Prefabs/No Such Crate"}}}}});
         },
         "object 'Crates' / StackedItems / itemTemplate: no template at \"Prefabs/No Such Crate\""},
        {"grid of a trillion copies",
         [](json& s) {
             // 100000 x 100000 x 100 is 1000000000000, while each count alone fits an int. The
             // full figure is in the expected message, so the product must be worked out in a type
             // wider than 32 bits.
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
        {"five hundred grids of a thousand",
         [](json& s) {
             // Each grid makes 10 x 10 x 10 = 1000 copies, a count that passes by itself, and 500
             // of them make 500000. The limit of 10000 is already passed at the eleventh grid, but
             // the message must name 'Crates 499' and the full total, so the sum has to run over
             // all the grids first.
             for (int i = 0; i < 500; ++i)
                 AddObject(s, {{"id", 9000 + i},
                               {"name", "Crates " + std::to_string(i)},
                               {"components",
                                {{{"type", "StackedItems"},
                                  {"itemTemplate", "Prefabs/Profit Point Anchor"},
                                  {"xCount", 10},
                                  {"yCount", 10},
                                  {"zCount", 10}}}}});
         },
         "object 'Crates 499' / StackedItems / xCount: the scene's grids make 500000 copies together, more "
         "than 10000"},
        {"grid of a template named by a path too long for the file system",
         [](json& s) {
             // 5000 characters is beyond the 4096 that Linux allows for a path, so a lookup fails
             // with an error of its own instead of plain "not found". The result must still read
             // like any other missing template; the expectation stops after the first few letters.
             AddObject(
                 s, {{"id", 9000},
                     {"name", "Crates"},
                     {"components",
                      {{{"type", "StackedItems"}, {"itemTemplate", "Prefabs/" + std::string(5000, 'x')}}}}});
         },
         "object 'Crates' / StackedItems / itemTemplate: no template at \"Prefabs/xxxx"},
        {"objects nested eighty thousand deep",
         [](json& s) {
             // Builds one chain with ids 20000 to 99999, each object the child of the one before.
             // 'Link 0' is at depth 1 and 'Link 127' at depth 128, so 'Link 128' is the first one
             // past the limit. The great length is there to show that the check itself survives a
             // chain this deep.
             for (int i = 0; i < 80000; ++i) {
                 json object = {{"id", 20000 + i}, {"name", "Link " + std::to_string(i)}};
                 // The first link gets no parent and so becomes the root; a parent of 19999 would
                 // point outside the chain and could raise the dangling-reference error instead.
                 if (i > 0) object["parent"] = 20000 + i - 1;
                 AddObject(s, object);
             }
         },
         "object 'Link 128': nested more than 128 objects deep"},
        {"a field holding a hundred thousand nested lists", [](json&) {},
         "lists and objects nested more than 100 levels deep",
         Replace("\"_guestSpeed\":8",
                 "\"_guestSpeed\":" + std::string(100000, '[') + std::string(100000, ']'))},
        {"a second tuning table on its object",
         [](json& s) { ObjectWithId(s, ParametersId)["components"].push_back(Tuning(s)); },
         "object 'Parameters' / Parameters / Parameters: another one is kept already, so this one would "
         "remove its object and the Parameters on it"},
        {"an effect on the game object",
         [](json& s) {
             // Appends to the components already there, so the Game component remains, and it is
             // the one the message says an effect may not share an object with.
             ObjectWithId(s, GameId)["components"].push_back({{"type", "ParticleSystem"}});
         },
         "object 'Game' / ParticleSystem / object: an effect removes its object when done, so the object and "
         "its children may hold only particle systems, not Game (on 'Game')"},
        {"a stand whose wheel an override clears",
         [](json& s) {
             // The path leads through "objects" to a child of the template instance, here 'Stand',
             // then to its component and field. Indexing creates the levels that are missing. The
             // null clears the reference for this instance; the template file is not touched.
             ObjectWithId(s, WheelId)["overrides"]["objects"]["Stand"]["WheelStand"]["_wheel"] = nullptr;
         },
         "object 'Ferris Wheel 1' / FerrisWheelContainer / _stand: the stand 'Stand' has no _wheel"},
        {"ground without width",
         [](json& s) {
             // A width factor of 0 on the first axis flattens the ground to a line. The values are
             // valid numbers, so the fault shows up later, when the navigation mesh is built, and
             // the message names that step instead of a field.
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

// Counts newline characters, so text without a final newline comes out one short: "a\n" gives 1
// and "a" gives 0. A count of 1 in the checks therefore also proves that the line was ended.
int LineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

// GoogleTest makes a new fixture object for each test, so the constructor gives each one an empty
// folder. Nothing removes the folder afterwards; the files stay until the next run of the same
// test.
class BadInputTest : public testing::Test {
protected:
    BadInputTest() {
        // The test is already current while its fixture is being built, so its name can be used
        // here. It keeps tests of this fixture out of each other's folders.
        dir = TestTempDir() + "/bad-input-" + testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an earlier run left, and does nothing if the folder is not there. It has to
        // come before the creation, since some tests compare the full list of files in the folder.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }

    // Creates or overwrites a file in the test's folder and returns its full path, ready to use as
    // an argument.
    std::string Write(const std::string& name, const std::string& text) const {
        std::string path = dir + "/" + name;
        // Binary mode keeps bytes such as \n and \xff as given. The stream is a temporary that is
        // closed at the end of this statement, so the content is on file before the program
        // starts.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Status 2, nothing on stdout and one line on stderr that holds expected.
    static void ExpectOneClearLine(const ProgramResult& result, const std::string& expected) {
        // Checked apart from the status, so a run that waits on a FIFO or never ends is reported
        // as a hang and not just as a wrong exit code.
        EXPECT_FALSE(result.timedOut) << "hangs";
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(LineCount(result.err), 1) << result.err;
        // Searching backwards from position 0 can match only at position 0, so this is a test for
        // how the line starts.
        EXPECT_EQ(result.err.rfind("ferris-park: ", 0), 0u) << result.err;
        // The expected text may stand anywhere in the line, which lets some cases give no more
        // than an option name.
        EXPECT_NE(result.err.find(expected), std::string::npos) << result.err;
    }

    // Looks for the output and also for the same name with ".tmp" added, so a half-written
    // temporary counts as a leftover too. Don't use it where a test has put such a file there
    // itself.
    void ExpectNoFile(const std::string& path) const {
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << path << ".tmp";
    }

    // Full path of the test's folder, without a slash at the end, so names are added as "/name".
    std::string dir;
};
}  // namespace

// For each case in turn: clear the outputs, break a copy of the scene, run it for one second and
// check the error line and that neither output exists. One loop covers the table, and the trace
// label tells which case failed.
TEST_F(BadInputTest, EveryBrokenSceneStopsWithOneLineNamingTheFaultAndWritesNothing) {
    std::string report = dir + "/report.json", trace = dir + "/trace.jsonl";
    for (const SceneCase& c : BadScenes()) {
        SCOPED_TRACE(c.what);
        // The cases share one folder, so a file written by one faulty case would otherwise make
        // all those after it fail too.
        std::filesystem::remove(report);
        std::filesystem::remove(trace);
        // A deep copy, as MainScene hands out the shared original.
        json scene = MainScene();
        c.edit(scene);
        // The dump has no added whitespace, and Replace relies on that for its search text. The
        // text step must come after it, because what it inserts could not pass through the JSON
        // tree.
        std::string text = scene.dump();
        if (c.text) text = c.text(text);
        std::string path = Write("broken.scene.json", text);
        ProgramResult result = RunFerrisPark({"--headless", "--seconds", "1", "--seed", "1", "--scene", path,
                                              "--report", report, "--trace", trace});
        // Faults found inside a template instance name the template file.
        bool inTemplate = std::string(c.expected).rfind("Prefabs/", 0) == 0;
        // Faults in the scene read "<path>: <expected>", with the path of the file just written.
        // An expectation that begins with "Prefabs/" already holds its own file name, so nothing
        // is put in front.
        ExpectOneClearLine(result, inTemplate ? std::string(c.expected) : path + ": " + c.expected);
        ExpectNoFile(report);
        ExpectNoFile(trace);
    }
}

// The control for the table above. It sends the scene through the same parse and dump, and an
// empty stderr is required, so even a warning fails it. If this test fails, the results of the
// broken cases mean little.
TEST_F(BadInputTest, TheUneditedSceneRunsSoTheCasesAboveEachShowTheirOwnFault) {
    std::string path = Write("main.scene.json", MainScene().dump());
    ProgramResult result = RunFerrisPark({"--headless", "--seconds", "1", "--seed", "1", "--scene", path});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
}

TEST_F(BadInputTest, BadOptionValuesStopWithOneLineNamingTheOption) {
    // Named by the screenshot cases and checked after each one, to show that a bad time is caught
    // before a picture is written.
    std::string shot = dir + "/shot.png";
    // Pairs of a full argument list and the text wanted in the error line. Where only the option
    // name is given, the wording is left open. The case with 5 and 1 has two values that are each
    // valid and clash only together: the picture is due after the run has ended.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--headless", "--seconds", ""}, "--seconds: expected a non-negative number of seconds, got "},
        {{"--headless", "--seconds", "nan"}, "--seconds: expected a non-negative number of seconds, got nan"},
        {{"--headless", "--seconds", "1e999"},
         "--seconds: expected a non-negative number of seconds, got 1e999"},
        {{"--headless", "--seconds", "1", "--seconds", "2"}, "--seconds"},
        {{"--headless", "--seed", "-1"}, "--seed: expected a whole number from 0 to 2^64-1, got -1"},
        {{"--headless", "--seed", "99999999999999999999999"}, "--seed: expected a whole number"},
        {{"--headless", "--seed", "1.5"}, "--seed: expected a whole number"},
        {{"--headless", "--bot", "1"}, "--bot: expected none, tapper, greedy, saver or eager, got 1"},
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
        {{"--headless", "--seconds", "1", "--save", ""}, "--save: expected a file path, got an empty text"},
        {{"--headless", "--now", "nan"}, "--now: expected Unix seconds from 0 to 1e11, got nan"},
        {{"--headless", "--now", "-5"}, "--now: expected Unix seconds from 0 to 1e11, got -5"},
        {{"--headless", "--now", "1e12"}, "--now: expected Unix seconds from 0 to 1e11, got 1e12"},
    };
    for (const auto& [arguments, expected] : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        // These runs mostly name no scene, so the expected text starts with the option and has no
        // scene path in front.
        ExpectOneClearLine(RunFerrisPark(arguments), expected);
        ExpectNoFile(shot);
    }
}

// Tries several ways for an output to fail: a parent folder that is missing, a folder in place of
// the file, a regular file used as a folder, and a device. Where a good report path is given as
// well, that report must not appear either.
TEST_F(BadInputTest, UnwritableOutputStopsWithOneLineNamingThePathAndLeavesNoReport) {
    // A regular file, used below as if it were a folder: nothing can be created under file +
    // "/report.json".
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
        {{"--save", dir + "/missing/park.json", "--report", report},
         "--save: " + dir + "/missing/park.json: cannot be written"},
    };
    for (const auto& [outputs, expected] : cases) {
        SCOPED_TRACE(::testing::PrintToString(outputs));
        std::vector<std::string> arguments = {"--headless", "--seconds", "1", "--seed", "1"};
        arguments.insert(arguments.end(), outputs.begin(), outputs.end());
        ExpectOneClearLine(RunFerrisPark(arguments), expected);
        // In the cases that pass this path the report itself could have been written, so its
        // absence shows that one bad output stops the others. In the first three cases the bad
        // path is the report's own.
        ExpectNoFile(report);
        // The program must not create the missing parent folder in order to get its output
        // written.
        ExpectNoFile(dir + "/missing");
    }
}

// A run of no length is valid input: it must end by itself with status 0 and still write its
// report.
TEST_F(BadInputTest, ZeroSecondsEndsAHeadlessRunAtOnce) {
    // 1e-50 is above zero as a double but smaller than the smallest float, so it turns into 0 if
    // narrowed. Both values must lead to the same run of no frames.
    for (const char* seconds : {"0", "1e-50"}) {
        SCOPED_TRACE(seconds);
        std::string report = dir + "/report.json";
        ProgramResult result = RunFerrisPark({"--headless", "--seconds", seconds, "--report", report});
        EXPECT_FALSE(result.timedOut) << "hangs";
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::ifstream in(report);
        // Parsing throws if the report is missing or cut off, so this line also checks that a
        // complete file was written.
        EXPECT_EQ(json::parse(in)["frames"], 0);
    }
}

// Each damaged store must give one line on stderr, a run that still succeeds, a ".corrupt" copy of
// the old file and a new store holding whatever could be read.
TEST_F(BadInputTest, DamagedStageStoreIsSetAsideInOneLineAndTheGameStillRuns) {
    struct Case {
        const char* what;
        std::string contents;
        std::string keptAfter;  // the store written back with its readable keys, or none
        // Has a default, so the other rows can leave it out; when set, the file is stretched
        // before the run.
        bool sparseTerabyte = false;
    };
    // Rows give a label, the store's contents and what is left after the run. With the wrong
    // header the entry "3 Ingame" survives under header 1; in the cut-off store "1 SoundMuted" is
    // kept and the unfinished "3 Ing" is dropped. The garbage literal is split after \x7f because
    // a hex escape takes in all hex digits that follow, and E is one.
    const Case stores[] = {
        {"garbage",
         "\x7f"
         "ELF garbage \xff\xfe\n\n",
         ""},
        {"nothing", "", ""},
        {"wrong header", "ferris-park-prefs 9\n3 Ingame\n", "ferris-park-prefs 1\n3 Ingame\n"},
        {"bad value", "ferris-park-prefs 1\nthree Ingame\n", ""},
        {"cut short", "ferris-park-prefs 1\n1 SoundMuted\n3 Ing", "ferris-park-prefs 1\n1 SoundMuted\n"},
        {"sparse terabyte", "", "", true},
    };
    std::string store = dir + "/prefs.txt";
    for (const Case& c : stores) {
        SCOPED_TRACE(c.what);
        // Both files go before each case, so a copy set aside by the previous case cannot pass for
        // this one's.
        std::filesystem::remove(store + ".corrupt");
        std::filesystem::remove(store);
        Write("prefs.txt", c.contents);
        if (c.sparseTerabyte) {
            // Sets the length to 2^40 bytes without writing data, so the file is a terabyte long
            // but takes hardly any disk space. The off_t makes the shift 64 bits wide; shifting a
            // plain int by 40 is undefined.
            ASSERT_EQ(truncate(store.c_str(), off_t{1} << 40), 0);
        }
        // The environment entry points the program at this test's folder, where it finds
        // prefs.txt. Without it the run would not meet the store prepared here.
        ProgramResult result =
            RunFerrisPark({"--headless", "--seconds", "1", "--seed", "1"}, {{"FERRIS_PARK_DATA", dir}});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(LineCount(result.err), 1) << result.err;
        EXPECT_NE(result.err.find(store + ": the stage store is damaged ("), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("kept as " + store + ".corrupt,"), std::string::npos) << result.err;
        EXPECT_EQ(FileContents(store), c.keptAfter);
        // The stretched file is left out because comparing it would mean reading a terabyte into
        // memory.
        if (!c.sparseTerabyte) {
            EXPECT_EQ(FileContents(store + ".corrupt"), c.contents) << "the damaged file is kept as it was";
        }
    }
}

// Unlike a damaged store, something that is not a regular file is neither moved aside nor
// replaced. The run gives one warning and succeeds, and the same kind of thing must be there
// afterwards.
TEST_F(BadInputTest, AStageStoreThatCannotBeUsedIsSaidInOneLineAndTheGamePlaysOn) {
    const std::string store = dir + "/prefs.txt";
    // The label is also part of the expected warning, so its wording has to match the program's.
    // The functions run later, inside the loop, when the previous store has been removed.
    const std::pair<const char*, std::function<void()>> cases[] = {
        // Opening a FIFO for reading would block the start for ever.
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(store.c_str(), 0600), 0); }},
        {"a symbolic link", [&] { std::filesystem::create_symlink(Write("elsewhere", "x"), store); }},
        {"a folder", [&] { std::filesystem::create_directory(store); }},
    };
    for (const auto& [kind, make] : cases) {
        SCOPED_TRACE(kind);
        // remove_all because one of the cases leaves a folder. On a symbolic link it removes the
        // link and not the file it points to.
        std::filesystem::remove_all(store);
        make();
        // symlink_status looks at the link itself; plain status would follow it and report a
        // regular file. The value is taken before the run, to compare with afterwards.
        const auto type = std::filesystem::symlink_status(store).type();
        ProgramResult result =
            RunFerrisPark({"--headless", "--seconds", "1", "--seed", "1"}, {{"FERRIS_PARK_DATA", dir}});
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // Compares the whole of stderr, so a second warning or any other text would fail the test.
        EXPECT_EQ(result.err, "[warning] " + store + ": the stage store is " + kind +
                                  ", not a regular file; settings are kept for this session only\n");
        EXPECT_EQ(std::filesystem::symlink_status(store).type(), type) << "left as it was";
    }
}

// The counterpart of the damaged stores: a readable store must come through a run byte for byte,
// with no copy set aside.
TEST_F(BadInputTest, SoundStageStoreIsLeftAsItIs) {
    const std::string contents = "ferris-park-prefs 1\n3 Ingame\n";
    std::string store = Write("prefs.txt", contents);
    ProgramResult result =
        RunFerrisPark({"--headless", "--seconds", "1", "--seed", "1"}, {{"FERRIS_PARK_DATA", dir}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(FileContents(store), contents);
    EXPECT_FALSE(std::filesystem::exists(store + ".corrupt"));
}

namespace {
// Lists the names directly inside a folder, without going into subfolders. A directory is read in
// no fixed order, so the names are sorted and can be compared with a list written in alphabetical
// order.
std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

// Writing an output over an input would destroy it, so such paths must be refused before anything
// is opened for writing. The cases reach the same file by its own name, through "/./", by a hard
// link and by a symbolic link.
TEST_F(BadInputTest, OutputsThatNameAnInputOrEachOtherAreRefusedAndTouchNothing) {
    const std::string scene = Write("main.scene.json", MainScene().dump());
    // Its name matches main.scene.json up to the ending, and the expected message calls it that
    // scene's bake. The contents need not be a valid bake, as the run is to stop first.
    const std::string bake = Write("main.navmesh", "a bake");
    const std::string store = Write("prefs.txt", "ferris-park-prefs 1\n3 Ingame\n");
    const std::string report = Write("report.json", "an earlier report");
    const std::string hardLink = dir + "/scene-hard-link.json", symbolicLink = dir + "/scene-link.json";
    // A hard link is a second name for the same file and has no target path to resolve, so
    // comparing paths cannot find this clash; the files' identity has to be compared.
    std::filesystem::create_hard_link(scene, hardLink);
    std::filesystem::create_symlink(scene, symbolicLink);
    const std::string reportLink = dir + "/report-link.json";
    // Gives two outputs different names for one existing file, a clash that neither path shows.
    std::filesystem::create_hard_link(report, reportLink);
    const std::string asset = FERRIS_ASSET_DIR "/Prefabs/Gondola.prefab.json";
    // This is a real asset, not a copy in the test's folder. Its text is read before the runs to
    // show that none of them changed it.
    const std::string assetText = FileContents(asset);
    // Never created beforehand, so two outputs naming it have no file identity to compare. The
    // clash has to be found from the paths, even when one is spelled with "/./".
    const std::string fresh = dir + "/fresh.json";
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--report", scene}, "--report: " + scene + " is the scene being played"},
        {{"--trace", dir + "/./main.scene.json"}, "is the scene being played"},
        {{"--chart", hardLink}, "--chart: " + hardLink + " is the scene being played"},
        {{"--screenshot", symbolicLink}, "--screenshot: " + symbolicLink + " is the scene being played"},
        {{"--record", scene}, "--record: " + scene + " is the scene being played"},
        {{"--report", bake}, "--report: " + bake + " is the scene's navigation bake"},
        {{"--trace", store}, "--trace: " + store + " is the stage store"},
        {{"--chart", asset}, "--chart: " + asset + " is a file of the game's assets"},
        {{"--report", fresh, "--trace", fresh}, "--trace: " + fresh + " is also the file of --report"},
        {{"--report", fresh, "--chart", dir + "/./fresh.json"}, "is also the file of --report"},
        {{"--report", report, "--screenshot", reportLink},
         "--screenshot: " + reportLink + " is also the file of --report"},
        {{"--save", symbolicLink}, "--save: " + symbolicLink + " is the scene being played"},
        {{"--save", store}, "--save: " + store + " is the stage store"},
        {{"--report", fresh, "--save", fresh}, "--save: " + fresh + " is also the file of --report"},
    };
    for (const auto& [outputs, expected] : cases) {
        SCOPED_TRACE(::testing::PrintToString(outputs));
        std::vector<std::string> arguments = {"--headless", "--seconds", "1",  "--seed",
                                              "1",          "--scene",   scene};
        arguments.insert(arguments.end(), outputs.begin(), outputs.end());
        ExpectOneClearLine(RunFerrisPark(arguments, {{"FERRIS_PARK_DATA", dir}}), expected);
        // All inputs are compared after each case, not once at the end, so a changed file is
        // reported under the arguments that changed it.
        EXPECT_EQ(FileContents(scene), MainScene().dump());
        EXPECT_EQ(FileContents(bake), "a bake");
        EXPECT_EQ(FileContents(store), "ferris-park-prefs 1\n3 Ingame\n");
        EXPECT_EQ(FileContents(report), "an earlier report");
        EXPECT_EQ(FileContents(asset), assetText);
        EXPECT_FALSE(std::filesystem::exists(fresh));
    }
    // The contents would read the same if the link had been replaced by a regular copy, so the
    // link itself is checked too.
    EXPECT_TRUE(std::filesystem::is_symlink(symbolicLink));
}

// Covers outputs that can be opened but are not regular files. They must be refused, with the
// device, pipe or link still in place and the link's target unchanged.
TEST_F(BadInputTest, OutputsThatAreNotRegularFilesAreRefusedAndLeftAsTheyWere) {
    const std::string fifo = dir + "/out.fifo";
    // Opening a FIFO for writing blocks until something reads from it, and nothing here does. A
    // program that opened it without checking its type would run into the timeout.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string target = Write("elsewhere.json", "not the report");
    const std::string link = dir + "/report-link.json";
    std::filesystem::create_symlink(target, link);
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--report", "/dev/full"}, "/dev/full: cannot be written: a device, not a regular file"},
        {{"--screenshot", "/dev/full"}, "/dev/full: cannot be written: a device, not a regular file"},
        {{"--chart", "/dev/null"}, "/dev/null: cannot be written: a device, not a regular file"},
        {{"--record", "/dev/full"}, "/dev/full: cannot be written: a device, not a regular file"},
        {{"--report", fifo}, fifo + ": cannot be written: a FIFO, not a regular file"},
        {{"--trace", fifo}, fifo + ": cannot be written: a FIFO, not a regular file"},
        {{"--report", link}, link + ": cannot be written: a symbolic link, not a regular file"},
        {{"--trace", link}, link + ": cannot be written: a symbolic link, not a regular file"},
    };
    for (const auto& [outputs, expected] : cases) {
        SCOPED_TRACE(::testing::PrintToString(outputs));
        std::vector<std::string> arguments = {"--headless", "--seconds", "1", "--seed", "1"};
        arguments.insert(arguments.end(), outputs.begin(), outputs.end());
        ExpectOneClearLine(RunFerrisPark(arguments), expected);
        // Moving a finished temporary file over the path would turn the device, the FIFO or the
        // link into a regular file, so the type of each is checked after every case.
        EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
        EXPECT_TRUE(std::filesystem::is_fifo(fifo));
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        // Writing through the link would leave the link as it is and change this file, which the
        // type checks cannot see.
        EXPECT_EQ(FileContents(target), "not the report");
        // The exact list of names also rules out temporary files of any name.
        EXPECT_EQ(Names(dir), (std::vector<std::string>{"elsewhere.json", "out.fifo", "report-link.json"}));
    }
}

// The two ".tmp" files stand where a simple temporary name would land. The program has to write
// both outputs without using or deleting them.
TEST_F(BadInputTest, ARunLeavesAUsersFilesOfTheTemporaryNamesAlone) {
    const std::string report = dir + "/report.json";
    Write("report.json.tmp", "mine");
    Write("trace.jsonl.tmp", "mine too");
    ProgramResult result = RunFerrisPark(
        {"--headless", "--seconds", "1", "--seed", "1", "--report", report, "--trace", dir + "/trace.jsonl"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(FileContents(report + ".tmp"), "mine");
    EXPECT_EQ(FileContents(dir + "/trace.jsonl.tmp"), "mine too");
    // Four names exactly: the two outputs and the user's two files, so none of the program's own
    // temporaries is left either.
    EXPECT_EQ(Names(dir),
              (std::vector<std::string>{"report.json", "report.json.tmp", "trace.jsonl", "trace.jsonl.tmp"}));
}

TEST_F(BadInputTest, EveryNumericOptionRejectsNaNAndInfinitiesUpFront) {
    const std::string clip = dir + "/clip.mp4", shot = dir + "/shot.png";
    const std::vector<std::string> record = {"--record", clip};
    // Some options make sense only next to another one. Passing that too keeps the line about the
    // bad value from being a complaint about a missing partner.
    struct Case {
        std::string option;
        std::vector<std::string> needs;  // what the option needs beside it
    };
    const Case options[] = {{"--seconds", {}},
                            {"--screenshot-at", {"--screenshot", shot}},
                            {"--record-from", record},
                            {"--record-seconds", record},
                            {"--seed", {}},
                            {"--width", {}},
                            {"--height", {}},
                            {"--samples", {}}};
    // Runs every option with every value, 8 x 8 = 64 runs. The last two values are written as
    // ordinary numbers but are too large for a double, so a parser may turn them into infinity; a
    // search for the words nan and inf would miss them.
    for (const Case& c : options)
        for (const char* value : {"nan", "NaN", "-nan", "inf", "-inf", "infinity", "1e999", "0x1p999999"}) {
            SCOPED_TRACE(c.option + " " + value);
            std::vector<std::string> arguments = {"--headless", c.option, value};
            arguments.insert(arguments.end(), c.needs.begin(), c.needs.end());
            // Asks just for the option's name in the line, as the options word their messages
            // differently.
            ExpectOneClearLine(RunFerrisPark(arguments), c.option);
            ExpectNoFile(clip);
            ExpectNoFile(shot);
        }
    // The bad number stands in the first and then in the second place of the list, so checking the
    // first entry alone is not enough.
    for (const char* value : {"nan,0,0,0", "0,inf,0,0"}) {
        SCOPED_TRACE(value);
        ExpectOneClearLine(RunFerrisPark({"--headless", "--safe-area", value}), "--safe-area");
    }
    // Beside NaN: what no recording can be.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--record-seconds", "0"}, "--record-seconds: expected a number of seconds above 0"},
        {{"--record-seconds", "-1"}, "--record-seconds: expected a number of seconds above 0"},
        {{"--record-seconds", "1e30"}, "--record-seconds: expected a number of seconds above 0 and at most"},
        {{"--record-from", "-1"}, "--record-from: expected a non-negative number of seconds, got -1"},
        {{"--record-from", "5", "--seconds", "1"},
         "--record-from: 5 is after the end of the run at --seconds 1"},
    };
    // These values are finite numbers, so they pass a NaN check and must be refused for their
    // range. The --record option is added to each so that the recording options have something to
    // apply to.
    for (const auto& [extra, expected] : cases) {
        SCOPED_TRACE(::testing::PrintToString(extra));
        std::vector<std::string> arguments = {"--headless", "--record", clip};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        ExpectOneClearLine(RunFerrisPark(arguments), expected);
        ExpectNoFile(clip);
    }
}

// Reading /dev/zero never reaches an end, and opening a FIFO with no writer blocks. The type must
// therefore be checked before reading, for the game's scene as well as for the tool commands.
TEST_F(BadInputTest, InputsThatAreNotRegularFilesAreRefusedWithoutWaitingOnThem) {
    const std::string fifo = dir + "/scene.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string report = dir + "/report.json";
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--headless", "--scene", "/dev/zero", "--report", report},
         "/dev/zero: cannot be read: a device, not a regular file"},
        {{"--headless", "--scene", fifo, "--report", report},
         fifo + ": cannot be read: a FIFO, not a regular file"},
        {{"tool", "layout", "/dev/zero"}, "/dev/zero: cannot be read: a device, not a regular file"},
        {{"tool", "colors", fifo}, fifo + ": cannot be read: a FIFO, not a regular file"},
        {{"tool", "bake-nav", fifo}, fifo + ": cannot be read: a FIFO, not a regular file"},
    };
    for (const auto& [arguments, expected] : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        ExpectOneClearLine(RunFerrisPark(arguments), expected);
        ExpectNoFile(report);
        // The FIFO must still be there: refusing an input must not remove or replace it.
        EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    }
}

TEST_F(BadInputTest, InputsLargerThanAnyRealOneAreRefusedWithoutBeingRead) {
    // Starts as valid JSON and is then stretched, so the refusal has to rest on the size.
    const std::string scene = Write("huge.scene.json", "{}");
    // 2^40 bytes is thousands of times the 64 MB limit. A program that tried to read it all would
    // run out of time or memory, so a quick, clear refusal shows that the size was checked first.
    ASSERT_EQ(truncate(scene.c_str(), off_t{1} << 40), 0);
    const std::string report = dir + "/report.json";
    const std::string tooLarge = scene + ": cannot be read: larger than the 64 MB it may hold";
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--headless", "--scene", scene, "--report", report}, tooLarge},
        {{"tool", "layout", scene}, tooLarge},
        {{"tool", "bake-nav", scene}, tooLarge},
        {{"tool", "sounds", scene, dir}, tooLarge},
    };
    for (const auto& [arguments, expected] : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        ExpectOneClearLine(RunFerrisPark(arguments), expected);
        ExpectNoFile(report);
    }
    std::filesystem::remove(scene);
    // A bake is only a head start: one that large is said, and the mesh is built from the scene.
    const std::string played = Write("main.scene.json", MainScene().dump());
    // Placed beside the scene under the matching name, so the run comes across it without being
    // told.
    const std::string bake = Write("main.navmesh", "bake");
    ASSERT_EQ(truncate(bake.c_str(), off_t{1} << 40), 0);
    const ProgramResult result = RunFerrisPark({"--headless", "--seconds", "1", "--scene", played});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Here the size is a warning and not an error: the status is 0, and this line must be all
    // there is on stderr.
    EXPECT_EQ(result.err,
              "[warning] " + bake +
                  ": cannot be read: larger than the 64 MB it may hold; the mesh is built from the "
                  "scene instead\n");
    // The fixture does not clean up after a test, so the terabyte-long files are removed here; a
    // tool that copies the folder could otherwise expand them to full size.
    std::filesystem::remove(bake);
}

// Text from the user reaches the error line, where a raw newline would split it and an escape
// sequence could drive the terminal. Each case puts such characters in a different place: an
// option value, a path, an object's name or a key.
TEST_F(BadInputTest, ErrorLinesEscapeControlCharactersInNamesKeysPathsAndValues) {
    json named = MainScene();
    ObjectWithId(named, FieldId)["name"] = "Field\n\x1b[31m1";
    // The name alone is valid input. This second fault is what makes the program print it.
    ObjectWithId(named, FieldId)["active"] = {true};
    const std::string namedScene = Write("named.scene.json", named.dump());
    json keyed = MainScene();
    keyed["obj\r\nects"] = json::array();
    const std::string keyedScene = Write("keyed.scene.json", keyed.dump());
    // The doubled backslashes stand for one real backslash in the output: the newline in the name
    // must come out as the two characters \n, and the escape character as the four characters
    // \x1b.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--headless", "--bot", "greedy\n\x1b[2J"},
         "--bot: expected none, tapper, greedy, saver or eager, got greedy\\n\\x1b[2J"},
        {{"--headless", "--scene", dir + "/no\nsuch\x1b]0;title\x07.json"},
         "no\\nsuch\\x1b]0;title\\x07.json"},
        {{"--headless", "--seconds", "1", "--report", dir + "/missing\n/report.json"},
         dir + "/missing\\n/report.json: cannot be written (No such file or directory)"},
        {{"--headless", "--seconds", "1", "--scene", namedScene},
         "object 'Field\\n\\x1b[31m1' / active: expected true or false"},
        {{"--headless", "--seconds", "1", "--scene", keyedScene}, "unknown top-level key \"obj\\r\\nects\""},
    };
    for (const auto& [arguments, expected] : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        ProgramResult result = RunFerrisPark(arguments);
        ExpectOneClearLine(result, expected);
        // A raw newline is already ruled out by the line count of the shared check, but the escape
        // and carriage return characters would pass it, so they are searched for here.
        EXPECT_EQ(result.err.find('\x1b'), std::string::npos);
        EXPECT_EQ(result.err.find('\r'), std::string::npos);
    }
}

TEST_F(BadInputTest, AFailedRunLeavesNoneOfItsOutputsBehind) {
    // Looks in this one place and skips the test when there is no program there to run. Otherwise
    // the failure would come from the missing encoder and not from the video's ending.
    if (access("/usr/bin/ffmpeg", X_OK) != 0) GTEST_SKIP() << "ffmpeg is not installed";
    // ffmpeg knows no format by this ending, so the recording fails once the run is over.
    ProgramResult result =
        RunFerrisPark({"--headless", "--seconds", "1", "--seed", "1", "--trace", dir + "/trace.jsonl",
                       "--report", dir + "/report.json", "--chart", dir + "/chart.svg", "--record",
                       dir + "/clip.nosuchformat", "--record-seconds", "0.2"},
                      DisplayEnvironment);
    // The trace, the report and the chart could each have been written; the recording is the one
    // output that fails.
    ExpectOneClearLine(result, dir + "/clip.nosuchformat: ffmpeg could not write the video");
    // The fixture emptied the folder and nothing was written to it before the run, so an empty
    // list means that the good outputs were withdrawn along with the failed one.
    EXPECT_EQ(Names(dir), std::vector<std::string>{}) << "no output, and no temporary of one";
}
