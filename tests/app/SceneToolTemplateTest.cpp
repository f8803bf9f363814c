/*
 * Runs the scene tool on scene files that place a wheel template, and checks that what it computes
 * lands in the instance's overrides while the rest of the text stays as typed. A test writes a
 * scene, runs the tool on its path, compares the saved text and then loads the file through the
 * scene loader to see the same values on live objects. A second run must leave the file unchanged.
 * The fixture's world and the tool's own world both have to find the template in the same
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "SceneTool.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/AppServices.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "support/AssetsVariable.h"
#include "support/TestTempDir.h"
#include "support/TestWorld.h"
#include "wheel/Wheel.h"

namespace {
using nlohmann::json;

// A small wheel template: a stand whose centre marker is 12 above its ground marker, a wheel beside
// it, and a row of two gondola-like children under a colour setter that turns the hue in halves.
const char* const MiniWheel = R"({"objects": [
    {"id": 1, "name": "Mini Wheel"},
    {"id": 2, "name": "Stand", "parent": 1, "components": [
      {"type": "WheelStand", "_wheel": 5, "_centerPosition": 3, "_groundPosition": 4}]},
    {"id": 3, "name": "Center", "parent": 2, "position": [0, 12, 0]},
    {"id": 4, "name": "Ground", "parent": 2},
    {"id": 5, "name": "Wheel", "parent": 1, "position": [0, 12, 0], "components": [{"type": "Wheel"}]},
    {"id": 6, "name": "Row", "parent": 1, "components": [
      {"type": "GondolaColorSetter", "_startColor": "#FF0000", "_colorCycle": 2, "_emissionRate": 0.5}]},
    {"id": 7, "name": "G0", "parent": 6, "components": [{"type": "Renderer", "shape": "Box"}]},
    {"id": 8, "name": "G1", "parent": 6, "components": [{"type": "Renderer", "shape": "Box"}]}
]})";

// Holds the folder with the template and the helpers that write, read and load scenes in it.
// Members are initialised before the constructor's body runs, so the variable for the tool is in
// place by the time the template is written.
class SceneToolTemplateTest : public TestWorld {
protected:
    SceneToolTemplateTest() {
        _root = TestTempDir() + "/scene-tool-template";
        std::filesystem::create_directories(_root + "/Prefabs");
        std::ofstream(_root + "/Prefabs/Mini Wheel.prefab.json") << MiniWheel;
        world->GetAppServices().SetAssetRoot(_root);
    }

    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is returned to a caller that hands it to the tool.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = _root + "/" + name + ".scene.json";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::stringstream text;
        text << std::ifstream(path, std::ios::binary).rdbuf();
        return text.str();
    }
    // The instance's template objects after loading the file as the game would.
    std::map<std::string, engine::SceneObject*> Load(const std::string& path) {
        // Both scenes list the lamp first, so element 1 is the template instance; a scene that
        // puts another object before it would need another index here.
        auto built = engine::SceneLoader::BuildWithIds(*scene, engine::SceneLoader::ReadJsonFile(path), path);
        std::map<std::string, engine::SceneObject*> named;
        for (const auto& [name, object] : built.at(1).templateObjects) named[name] = object;
        return named;
    }

    std::string _root;
    // This has to name the same folder as _root: RunSceneTool gets just a path, so it cannot learn
    // the asset root from the fixture's world.
    AssetsVariable _toolsRoot{(TestTempDir() + "/scene-tool-template").c_str()};  // the tool's world reads it
};

// The trailing zero of 1.50 is deliberate bait: parsing and printing the whole file as JSON would
// turn it into 1.5, and the text comparison would notice.
const std::string Lamp = R"(    {"id": 1, "name": "Lamp", "position": [1.50, 0, 0]},)";
}  // namespace

TEST_F(SceneToolTemplateTest, LayoutOfAnInstanceGoesIntoItsOverridesAndReloadsAsLaidOut) {
    const std::string original = "{\"objects\": [\n" + Lamp + R"(
    {"id": 2, "name": "Big", "template": "Prefabs/Mini Wheel", "overrides": {"objects": {"Stand": {"WheelStand": {"_scale": 2}}}}}
]}
)";
    const std::string path = Write("layout-instance", original);
    ASSERT_EQ(RunSceneTool(SceneToolKind::Layout, path), 0);
    const std::string saved = Read(path);
    // Compares everything before the instance's line byte by byte, which a comparison of parsed
    // JSON could not do.
    EXPECT_EQ(saved.substr(0, saved.find("\n    {\"id\": 2")),
              original.substr(0, original.find("\n    {\"id\": 2")))
        << "the lamp's line keeps its 1.50";
    const json overrides = json::parse(saved)["objects"][1]["overrides"]["objects"];
    EXPECT_EQ(overrides["Stand"]["scale"], json({2, 2, 2}));
    EXPECT_EQ(overrides["Stand"]["WheelStand"], json({{"_scale", 2}}));
    // The stand's _scale of 2 lifts the centre marker from 12 to 24, and the wheel has to follow
    // it there.
    EXPECT_EQ(overrides["Wheel"]["position"], json({0, 24, 0}));
    // The wheel's size comes from the height of its centre: 24 - 3.4466 = 20.5534, divided by the
    // wheel's original radius.
    const double wheelScale = (24 - 3.4466) / Wheel::OriginalRadius;
    EXPECT_NEAR(overrides["Wheel"]["scale"][0].get<double>(), wheelScale, 1e-5);
    EXPECT_EQ(overrides.size(), 2u) << "the row and the markers did not move: " << overrides;
    // The new scale joins the existing Stand entry after its WheelStand values, and the whole
    // override stays on one line.
    EXPECT_NE(
        saved.find(
            R"("objects": {"Stand": {"WheelStand": {"_scale": 2}, "scale": [2, 2, 2]}, "Wheel": {"position": [0, 24, 0], "scale": [)"),
        std::string::npos)
        << saved;

    std::map<std::string, engine::SceneObject*> loaded = Load(path);
    EXPECT_EQ(loaded["Wheel"]->GetTransform().Position(), glm::vec3(0, 24, 0));
    EXPECT_NEAR(loaded["Wheel"]->GetTransform().LocalScale().x, wheelScale, 1e-5);
    EXPECT_EQ(loaded["Stand"]->GetTransform().LocalScale(), glm::vec3(2));

    ASSERT_EQ(RunSceneTool(SceneToolKind::Layout, path), 0);
    EXPECT_EQ(Read(path), saved) << "a second run finds everything laid out";
}

TEST_F(SceneToolTemplateTest, ColoursOfAnInstanceWithoutOverridesGetAnOverridesEntry) {
    const std::string original = "{\"objects\": [\n" + Lamp + R"(
    {"id": 2, "name": "Painted", "template": "Prefabs/Mini Wheel"}
]}
)";
    const std::string path = Write("colors-instance", original);
    ASSERT_EQ(RunSceneTool(SceneToolKind::Colors, path), 0);
    const std::string saved = Read(path);
    // With a _colorCycle of 2 the hue advances by half a turn per child, so G0 keeps red and G1
    // gets cyan. The emission is the colour times 0.5: 255 becomes 127.5, rounded up to 128, which
    // is 80 in hex.
    EXPECT_NE(
        saved.find(
            R"({"id": 2, "name": "Painted", "template": "Prefabs/Mini Wheel", "overrides": {"objects": {"G0": {"Renderer": {"_Color": "#FF0000", "_EmissionColor": "#800000"}}, "G1": {"Renderer": {"_Color": "#00FFFF", "_EmissionColor": "#008080"}}}}})"),
        std::string::npos)
        << saved;

    std::map<std::string, engine::SceneObject*> loaded = Load(path);
    const engine::Material& second = *loaded["G1"]->GetComponent<engine::Renderer>()->SharedMaterial();
    // The saved colour has no alpha digits, and it must load as fully opaque.
    EXPECT_EQ(second.GetColor(engine::Material::ColorProperty), glm::vec4(0, 1, 1, 1));
    ASSERT_EQ(RunSceneTool(SceneToolKind::Colors, path), 0);
    EXPECT_EQ(Read(path), saved);
}
