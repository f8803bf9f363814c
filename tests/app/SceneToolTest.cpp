/*
 * Runs the game program with its "tool layout" and "tool colors" commands on small scene files and
 * compares each file before and after. The scenes are written with one object per line, so the
 * tests can tell by line which objects were rewritten and by parsed JSON which values they got.
 * Further tests run a command twice to show that its own output is a fixed point, and one gives it
 * a scene that cannot be loaded. Temporary files are told apart by name, so each test uses its
 * own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/ColorHsv.h"
#include "support/RunProgram.h"
#include "support/TestTempDir.h"
#include "wheel/Wheel.h"

namespace {
using nlohmann::json;

// Binary mode keeps line endings as they are on disk, so comparing two results compares the files
// byte for byte.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The newline that ends the text does not produce an extra empty line, so the count equals the
// number of lines written.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Puts each object on its own line with a comma after all but the last. The line-by-line
// comparisons in the tests depend on this layout. An existing file of the same name is
// overwritten.
std::string WriteScene(const std::string& name, const std::vector<std::string>& objects) {
    std::string path = TestTempDir() + "/" + name + ".scene.json";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "{\n  \"objects\": [\n";
    for (size_t i = 0; i < objects.size(); ++i)
        out << "    " << objects[i] << (i + 1 < objects.size() ? ",\n" : "\n");
    out << "  ]\n}\n";
    return path;
}

// Returns a copy, or a JSON null if no object has the id. Each object in the scene must have an
// "id" key, since reading a missing key through a const json is not allowed.
json ObjectWithId(const json& scene, int id) {
    for (const json& object : scene["objects"])
        if (object["id"] == id) return object;
    return nullptr;
}

// A stand at (5, 1, 0) whose centre marker stands 12 above its ground marker; the wheel is outside it.
const std::vector<std::string> StandScene = {
    R"({"id": 1, "name": "Stand", "position": [5, 1, 0], "components": [{"type": "WheelStand", "_wheel": 4, "_centerPosition": 2, "_groundPosition": 3}]})",
    R"({"id": 2, "name": "Center", "parent": 1, "position": [0, 12, 0]})",
    R"({"id": 3, "name": "Ground", "parent": 1})",
    R"({"id": 4, "name": "Wheel",   "position": [0, 0, 0], "components": [{"type": "Wheel"}]})",
    R"({"id": 5, "name": "Sign", "position": [1.25, 2, 3], "components": [{"type": "Renderer", "shape": "Box", "_Color": "#123456"}]})",
};

// The markers are 12 apart, so the radius is 12 - 3.4466 = 8.5534 and the scale is that over
// Wheel::OriginalRadius, about 0.95297. The wheel has no parent, so its position is the centre
// marker's place in the world: (5, 1, 0) + (0, 12, 0) = (5, 13, 0).
TEST(SceneToolLayout, SizesTheWheelFromTheMarkersAndRewritesOnlyItsLine) {
    std::string path = WriteScene("layout", StandScene);
    std::string original = ReadText(path);
    ProgramResult result = RunFerrisPark({"tool", "layout", path});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::string saved = ReadText(path);
    json scene = json::parse(saved);
    json wheel = ObjectWithId(scene, 4);
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(wheel["scale"][axis].get<double>(), 0.95297, 1e-5);
    EXPECT_NEAR(wheel["scale"][0].get<double>() * Wheel::OriginalRadius, 8.5534, 1e-4);
    EXPECT_EQ(wheel["position"], json({5, 13, 0}));
    EXPECT_FALSE(ObjectWithId(scene, 1).contains("scale")) << "a stand already at scale 1 is not rewritten";
    std::vector<std::string> before = Lines(original), after = Lines(saved);
    ASSERT_EQ(before.size(), after.size()) << "one object per line stays one object per line";
    // The closing quote in the search text matters: it matches the wheel's own line but not
    // "WheelStand", so the stand's line is among those that must stay the same.
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i].find("\"Wheel\"") == std::string::npos) {
            EXPECT_EQ(after[i], before[i]) << "line " << i;
        }
    EXPECT_NE(saved.find(R"("name": "Wheel",   "position": [5, 13, 0])"), std::string::npos)
        << "key order and spacing around the changed values are kept";
}

// The first run saves the scale as decimal text. The second run computes it again from the markers
// and must count it as equal to what was read back, or the file would change on each run.
TEST(SceneToolLayout, ASecondRunOnTheSavedSceneFindsNothingToChange) {
    std::string path = WriteScene("layout-twice", StandScene);
    ASSERT_EQ(RunFerrisPark({"tool", "layout", path}).exitCode, 0);
    std::string first = ReadText(path);
    ProgramResult again = RunFerrisPark({"tool", "layout", path});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(ReadText(path), first);
    EXPECT_NE(again.out.find("0 values changed"), std::string::npos) << again.out;
}

// The order shows in the result: measured before the stand is scaled, the markers would be 12
// apart and the wheel's scale about 0.953. Scaled first, they are 24 apart and it is about 2.29.
TEST(SceneToolLayout, ScaledStandIsRescaledBeforeTheRadiusIsMeasured) {
    std::vector<std::string> objects = StandScene;
    // This stand has no position, unlike the one it replaces, so the centre marker ends at (0, 12
    // * 2, 0).
    objects[0] =
        R"({"id": 1, "name": "Stand", "components": [{"type": "WheelStand", "_wheel": 4, "_centerPosition": 2, "_groundPosition": 3, "_scale": 2}]})";
    std::string path = WriteScene("layout-scaled", objects);
    ASSERT_EQ(RunFerrisPark({"tool", "layout", path}).exitCode, 0);
    json scene = json::parse(ReadText(path));
    EXPECT_EQ(ObjectWithId(scene, 1)["scale"], json({2, 2, 2}));
    EXPECT_NEAR(ObjectWithId(scene, 4)["scale"][1].get<double>(), (24 - 3.4466) / Wheel::OriginalRadius,
                1e-5);
    EXPECT_EQ(ObjectWithId(scene, 4)["position"], json({0, 24, 0}));
}

// A row of four children under a colour setter that goes round the hue circle in four steps.
const std::vector<std::string> RowScene = {
    R"({"id": 1, "name": "Row", "components": [{"type": "GondolaColorSetter", "_startColor": "#FF0000", "_colorCycle": 4, "_emissionRate": 0.5}]})",
    R"({"id": 2, "name": "G0", "parent": 1, "components": [{"type": "Renderer", "shape": "Box"}]})",
    R"({"id": 3, "name": "G1", "parent": 1, "components": [{"type": "Renderer", "shape": "Box", "_Color": "#FFFFFF"}]})",
    R"({"id": 4, "name": "G2", "parent": 1, "components": [{"type": "Renderer", "shape": "Box"}]})",
    R"({"id": 5, "name": "G3", "parent": 1, "components": [{"type": "Renderer", "shape": "Box"}]})",
    R"({"id": 6, "name": "Elsewhere", "components": [{"type": "Renderer", "shape": "Box", "_Color": "#00FF00"}]})",
};

// Expects "#RRGGBB" and reads two hex digits each from offsets 1, 3 and 5. "#FF0000" gives (1, 0,
// 0).
glm::vec3 Rgb(const json& hex) {
    std::string text = hex.get<std::string>();
    return glm::vec3(std::stoi(text.substr(1, 2), nullptr, 16), std::stoi(text.substr(3, 2), nullptr, 16),
                     std::stoi(text.substr(5, 2), nullptr, 16)) /
           255.0f;
}

TEST(SceneToolColors, ChildrenFollowTheHueStepsAndEmitAtTheirShareOfBrightness) {
    std::string path = WriteScene("colors", RowScene);
    std::string original = ReadText(path);
    ProgramResult result = RunFerrisPark({"tool", "colors", path});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::string saved = ReadText(path);
    json scene = json::parse(saved);
    const float hues[] = {0.0f, 0.75f, 0.5f, 0.25f};  // the hue steps backwards by 1/4 per child
    for (int child = 0; child < 4; ++child) {
        // The children have ids 2 to 5, and the Renderer is the single component of each.
        json renderer = ObjectWithId(scene, 2 + child)["components"][0];
        glm::vec3 color = engine::RgbToHsv(Rgb(renderer["_Color"]));
        glm::vec3 emission = engine::RgbToHsv(Rgb(renderer["_EmissionColor"]));
        EXPECT_NEAR(color.x, hues[child], 0.01f) << child;
        EXPECT_NEAR(color.z, 1.0f, 0.01f) << child;
        EXPECT_NEAR(emission.x, hues[child], 0.01f) << child;
        EXPECT_NEAR(emission.z, 0.5f, 0.01f) << child;
    }
    EXPECT_EQ(ObjectWithId(scene, 2)["components"][0]["_Color"], "#FF0000");
    std::vector<std::string> before = Lines(original), after = Lines(saved);
    ASSERT_EQ(before.size(), after.size());
    // Lines containing "G are left out: the four children, and the row itself because
    // GondolaColorSetter matches too. The rest, the box named Elsewhere and the brackets around
    // the objects, must be unchanged.
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i].find("\"G") == std::string::npos) {
            EXPECT_EQ(after[i], before[i]) << "line " << i;
        }
    EXPECT_NE(
        saved.find(
            R"({"type": "Renderer", "shape": "Box", "_Color": "#FF0000", "_EmissionColor": "#800000"})"),
        std::string::npos)
        << saved;
}

// The second run starts with children that already have colours. They must come out the same
// because the hues are counted from _startColor and not from what a child has now.
TEST(SceneToolColors, ReloadingTheSavedRowGivesTheSameColours) {
    std::string path = WriteScene("colors-twice", RowScene);
    ASSERT_EQ(RunFerrisPark({"tool", "colors", path}).exitCode, 0);
    std::string first = ReadText(path);
    ProgramResult again = RunFerrisPark({"tool", "colors", path});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(ReadText(path), first);
}

// The unknown component type makes loading fail, and the tool must then exit with 2, print a
// single line on stderr and write nothing to the scene.
TEST(SceneTool, BadSceneLeavesTheFileAloneWithOneLine) {
    std::string path = WriteScene("broken", {R"({"id": 1, "components": [{"type": "NoSuchThing"}]})"});
    std::string original = ReadText(path);
    ProgramResult result = RunFerrisPark({"tool", "layout", path});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(ReadText(path), original);
}

}  // namespace
