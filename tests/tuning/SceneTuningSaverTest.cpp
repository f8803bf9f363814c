/*
 * Checks that tuned component values get back into a scene file without disturbing the rest of its
 * text. A scene is built from text, the saver tracks a component, the test changes fields, and
 * then Patched returns the new text or Save rewrites the file. Track has to come before the
 * changes, since a field counts as changed by comparison with its tracked value. Values inside a
 * template instance go to that instance's overrides, and saved files are loaded into a second
 * world to compare every reflected field.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/SceneLoader.h"
#include "engine/tuning/JsonFieldCollector.h"
#include "engine/tuning/SceneTuningSaver.h"
#include "game/GameComponents.h"
#include "game/Parameters.h"
#include "support/TestTempDir.h"
#include "support/TestWorld.h"
#include "wheel/FerrisWheelContainer.h"

namespace {
// One object a line, with values the collector would spell differently (3.0, an array colour).
const std::string SceneText =
    "{\"objects\": [\n"
    "    {\"id\": 1, \"name\": \"Camera\", \"position\": [0, 1.0, -5]},\n"
    "    {\"id\": 3, \"name\": \"Parameters\", \"components\": [\n"
    "      {\"type\": \"Parameters\", \"IsDontDestroy\": false, \"_profitPerGuest\": 120, "
    "\"_boostDuration\": 1.5, \"_boostMultiplier\": 3.0,"
    " \"_initialGondolaColor\": [1, 0.5, 0, 1], \"_mergeEase1\": \"OutBack\"}\n"
    "    ]}\n"
    "]}\n";

// Replaces the first occurrence only. from must occur in text: otherwise find gives npos and
// replace throws, so an expectation that no longer matches its source fails loudly.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

class SceneTuningSaverTest : public TestWorld {
protected:
    // Components are built from the type names in the text, so the game's types have to be
    // registered before the first Load.
    SceneTuningSaverTest() { RegisterGameComponents(); }
    Parameters& Load(const std::string& text) { return Load(*scene, text); }
    // Takes the scene as an argument so that a saved text can be loaded into another world. Index
    // 1 is the second object of SceneText, the one that carries the Parameters.
    static Parameters& Load(engine::Scene& into, const std::string& text) {
        auto built = engine::SceneLoader::Build(into, nlohmann::json::parse(text), "test");
        return *built.at(1)->GetComponent<Parameters>();
    }
    // All reflected fields as JSON, including those the scene text leaves at their defaults, so
    // two components can be compared whole.
    static nlohmann::json Values(Parameters& parameters) {
        engine::JsonFieldCollector collector;
        parameters.Reflect(collector);
        return collector.Values();
    }
};
}  // namespace

// Writing the document out afresh would alter spellings such as 3.0. Fields that the text leaves
// out must also stay out while they keep their defaults.
TEST_F(SceneTuningSaverTest, UnchangedComponentLeavesEveryByteAsWritten) {
    Parameters& parameters = Load(SceneText);
    engine::SceneTuningSaver saver("unused");
    saver.Track("Parameters", parameters);
    const auto patched = saver.Patched(SceneText);
    ASSERT_TRUE(patched) << patched.Error();
    EXPECT_EQ(patched->text, SceneText);
    EXPECT_EQ(patched->changed, 0);
}

TEST_F(SceneTuningSaverTest, OnlyChangedValuesAreWrittenInTheirPlaceOrAppended) {
    Parameters& parameters = Load(SceneText);
    engine::SceneTuningSaver saver("unused");
    saver.Track("Parameters", parameters);
    // A float is written in its short form, so 2.2f becomes 2.2 and not the longer decimal of its
    // exact value.
    parameters._boostDuration = 2.2f;
    parameters._mergeEase1 = engine::Ease::InOutQuad;
    parameters._gondolaCapacity = 6;  // absent from the file
    std::string expected = Replaced(SceneText, "\"_boostDuration\": 1.5", "\"_boostDuration\": 2.2");
    // The ease changes in place, by name, and the absent capacity goes in after the object's last
    // member. With the duration that makes three changes.
    expected = Replaced(expected, "\"OutBack\"}", "\"InOutQuad\", \"_gondolaCapacity\": 6}");
    const auto patched = saver.Patched(SceneText);
    ASSERT_TRUE(patched) << patched.Error();
    EXPECT_EQ(patched->text, expected);
    EXPECT_EQ(patched->changed, 3);
}

TEST_F(SceneTuningSaverTest, SavedFileReloadsToTheTunedValuesAndLeavesNoTemporary) {
    const std::filesystem::path path = std::filesystem::path(TestTempDir()) / "tuning-save.scene.json";
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // Save reads it. Binary mode keeps the line ends as they are.
    std::ofstream(path, std::ios::binary) << SceneText;
    Parameters& parameters = Load(SceneText);
    engine::SceneTuningSaver saver(path.string());
    saver.Track("Parameters", parameters);
    parameters._profitPerGuest = 250;
    parameters._initialGondolaColor = {0.2f, 0.4f, 0.6f, 1.0f};
    parameters._earnerVariant = EarnerVariant::Stickman;
    EXPECT_EQ(saver.Save().Value(), 3);
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));

    std::stringstream written;
    written << std::ifstream(path, std::ios::binary).rdbuf();
    // A neighbour that was not tuned keeps its spelling, 3.0, in the saved file as well.
    EXPECT_NE(written.str().find("\"_boostMultiplier\": 3.0,"), std::string::npos);
    // The saved values are the new baseline: saving again writes nothing.
    EXPECT_EQ(saver.Save().Value(), 0);
    // A world of its own, so the reloaded objects do not mix with the tuned ones still in the
    // fixture's scene.
    engine::World reloadedWorld;
    engine::Scene& reloaded = reloadedWorld.GetScene();
    EXPECT_EQ(Values(Load(reloaded, written.str())), Values(parameters));
    std::filesystem::remove(path);
}

TEST_F(SceneTuningSaverTest, SavingFailsWithALineAndLeavesTheFileWhenItNoLongerHoldsATrackedObject) {
    const std::filesystem::path path = std::filesystem::path(TestTempDir()) / "tuning-gone.scene.json";
    struct Case {
        const char* name;
        std::string edited;
        std::string says;  // after the path and ": "
    };
    // The file changes under the saver after the component was tracked: the object has another
    // name, the list of objects is missing, or the text is cut in half and does not parse.
    const Case cases[] = {
        {"the object renamed", Replaced(SceneText, "\"name\": \"Parameters\"", "\"name\": \"Tuning\""),
         "no object 'Parameters' with a Parameters"},
        {"no objects at all", "{\"name\": \"Parameters\"}", "no object 'Parameters' with a Parameters"},
        {"no longer JSON", SceneText.substr(0, SceneText.size() / 2), "not valid JSON"},
    };
    Parameters& parameters = Load(SceneText);
    engine::SceneTuningSaver saver(path.string());
    saver.Track("Parameters", parameters);
    parameters._profitPerGuest = 250;
    // One saver and one pending edit serve all cases, so a failed save must not keep the next one
    // from failing in its turn.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.edited;
        const engine::Result<int> saved = saver.Save();
        ASSERT_FALSE(saved);
        // rfind from position 0 matches only at the start, so the message may go on with details
        // after the expected words.
        EXPECT_EQ(saved.Error().rfind(path.string() + ": " + c.says, 0), 0u) << saved.Error();
        std::stringstream kept;
        kept << std::ifstream(path, std::ios::binary).rdbuf();
        EXPECT_EQ(kept.str(), c.edited);
    }
    std::filesystem::remove(path);
}

// Widened to double, 0.07f would print as 0.07000000029802322. In the colours 111 is 6F and 145 is
// 91; full alpha is left out, while 0.5 gives 127.5, rounded to 128, which is 80.
TEST(JsonFieldCollector, WritesFloatsShortestAndColoursAsTheLoaderReadsThem) {
    EXPECT_EQ(nlohmann::json(engine::JsonFieldCollector::ShortestDouble(0.07f)).dump(), "0.07");
    EXPECT_EQ(engine::JsonFieldCollector::ColorText({1.0f, 111.0f / 255, 145.0f / 255, 1.0f}), "#FF6F91");
    EXPECT_EQ(engine::JsonFieldCollector::ColorText({0, 0, 0, 0.5f}), "#00000080");
}

// Works on the shipped scene's text, but only through Patched, so the shipped file itself is not
// written.
TEST_F(SceneTuningSaverTest, WheelOfATemplateInstanceIsWrittenIntoItsOverridesLineOnly) {
    const std::string path = FERRIS_ASSET_DIR "/scenes/Main.scene.json";
    std::stringstream file;
    file << std::ifstream(path, std::ios::binary).rdbuf();
    const std::string text = file.str();
    FerrisWheelContainer* wheel = nullptr;
    for (engine::SceneObject* object : engine::SceneLoader::Build(*scene, nlohmann::json::parse(text), path))
        if (object->Name() == "Ferris Wheel 2") wheel = object->GetComponent<FerrisWheelContainer>();
    ASSERT_NE(wheel, nullptr);
    engine::SceneTuningSaver saver(path);
    saver.Track(wheel->Object().Name(), *wheel);
    // Nothing is tuned yet, so the values the wheel takes from its template must not show up as
    // overrides.
    ASSERT_EQ(saver.Patched(text)->text, text);

    wheel->SetWeightRadius(0.9f);
    // Replaced takes the first match, so this expects the first overrides with these two values to
    // be those of Ferris Wheel 2. The new member joins them at the end.
    const std::string expected =
        Replaced(text, "{\"_maxGondolaCount\": 24, \"_rotationSpeed\": 15.2}",
                 "{\"_maxGondolaCount\": 24, \"_rotationSpeed\": 15.2, \"_weightRadius\": 0.9}");
    EXPECT_EQ(saver.Patched(text)->text, expected);
}

// The instance starts with no overrides at all, so the save has to create two nested objects,
// "overrides" and the component's entry in it, to hold a single value.
TEST_F(SceneTuningSaverTest, InstanceWithoutOverridesGetsThemAndReloadsToTheTunedWheel) {
    const std::string text =
        "{\"objects\": [\n"
        "    {\"id\": 1, \"name\": \"Parameters\", \"components\": [{\"type\": \"Parameters\"}]},\n"
        "    {\"id\": 2, \"name\": \"Wheel A\", \"template\": \"Prefabs/Ferris Wheel\"}\n"
        "]}\n";
    const std::filesystem::path path = std::filesystem::path(TestTempDir()) / "tuning-instance.scene.json";
    std::ofstream(path, std::ios::binary) << text;
    auto built = engine::SceneLoader::Build(*scene, nlohmann::json::parse(text), "test");
    FerrisWheelContainer& wheel = *built.at(1)->GetComponent<FerrisWheelContainer>();
    engine::SceneTuningSaver saver(path.string());
    saver.Track("Wheel A", wheel);
    const nlohmann::json edited = {{"_rotationSpeed", 7.5}};
    engine::JsonFieldReader edit(
        edited, "edit", [](int64_t) { return nullptr; }, true);
    // Sets the field by its serialized name through the same reflection that the collector uses to
    // read it.
    wheel.Reflect(edit);
    EXPECT_EQ(saver.Save().Value(), 1);

    std::stringstream written;
    written << std::ifstream(path, std::ios::binary).rdbuf();
    EXPECT_EQ(written.str(), Replaced(text, "\"Prefabs/Ferris Wheel\"}",
                                      "\"Prefabs/Ferris Wheel\", \"overrides\": {\"FerrisWheelContainer\": "
                                      "{\"_rotationSpeed\": 7.5}}}"));
    engine::World reloadedWorld;
    engine::Scene& reloaded = reloadedWorld.GetScene();
    auto again = engine::SceneLoader::Build(reloaded, nlohmann::json::parse(written.str()), "test");
    // Comparing every field shows that the rest still comes from the template after the reload,
    // and not just that the speed was kept.
    engine::JsonFieldCollector before, after;
    wheel.Reflect(before);
    again.at(1)->GetComponent<FerrisWheelContainer>()->Reflect(after);
    EXPECT_EQ(after.Values(), before.Values());
    EXPECT_EQ(again.at(1)->GetComponent<FerrisWheelContainer>()->RotationSpeed(), 7.5f);
    std::filesystem::remove(path);
}
