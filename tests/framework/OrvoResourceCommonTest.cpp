#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "SceneTrial.h"
#include "engine/core/Time.h"
#include "game/GameComponents.h"
#include "support/AssetsVariable.h"
#include "support/TestTempDir.h"

// The templates the game copies while it plays (gondolas, arms, guests, effects, fare texts,
// anchors) are checked when the scene loads: a broken one stops the load with the one-line error
// of the component that copies it, instead of a crash at the first copy.
namespace {
struct BrokenTemplate {
    const char* what;
    const char* file;  // under Prefabs/, without ".prefab.json"
    const char* text;  // null: the file is removed
    // A part of the message, not all of it. Where the reader's own explanation follows, the text
    // stops at the colon, so the tests do not depend on its wording.
    const char* expected;
};

// The cases cover a file that is missing, one that cannot be read as a template, one whose
// component cannot be built, and one that loads but lacks the needed component. A component entry
// of 3 counts as the last kind: it is passed over, and the arm is then found to have no
// GondolaArm.
const BrokenTemplate Cases[] = {
    {"missing gondola", "Gondola", nullptr,
     "FerrisWheelContainer / gondola template: no template at \"Prefabs/Gondola\" with a Gondola at its "
     "root"},
    {"arm that is not JSON", "Gondola Arm", "{\"objects\": [",
     "FerrisWheelContainer / arm template: the template \"Prefabs/Gondola Arm\" does not load: "},
    {"guest look with a bad field", "Guest/Guest 2",
     R"({"objects": [{"id": 1, "name": "Guest", "components": [{"type": "Guest", "_speed": 1}]}]})",
     "guest templates: the template \"Prefabs/Guest/Guest 2\" does not build: "},
    {"effect without a particle system", "Effects/Merge Effect",
     R"({"objects": [{"id": 1, "name": "Merge"}]})",
     "EffectManager / effect templates: no template at \"Prefabs/Effects/Merge Effect\" with a "
     "ParticleSystem"},
    {"fare text whose objects are no list", "Effects/Profit Effect", R"({"objects": 5})",
     "ProfitEffectContainer / text template: the template \"Prefabs/Effects/Profit Effect\" does not load: "
     "Prefabs/Effects/Profit Effect: expected a list \"objects\""},
    {"anchor with two roots", "Profit Point Anchor",
     R"({"objects": [{"id": 1, "name": "A"}, {"id": 2, "name": "B"}]})",
     "ProfitPoint / anchor template: the template \"Prefabs/Profit Point Anchor\" does not load: "
     "Prefabs/Profit Point Anchor: a template needs exactly one root object, found 2"},
    {"component entry that is no object", "Gondola Arm", R"({"objects": [{"id": 1, "components": [3]}]})",
     "FerrisWheelContainer / arm template: no template at \"Prefabs/Gondola Arm\" with a GondolaArm"},
};

// Lets the test framework print a failing case by its description instead of its raw bytes. It
// must stay in the namespace of the type to be found.
std::ostream& operator<<(std::ostream& out, const BrokenTemplate& c) {
    return out << c.what;
}

// Read from the shipped assets, not from the copy, as only templates are damaged. A file that
// cannot be read makes the parser throw.
nlohmann::json MainScene() {
    std::ifstream in(FERRIS_ASSET_DIR "/scenes/Main.scene.json");
    return nlohmann::json::parse(in);
}

class GameTemplates : public testing::TestWithParam<BrokenTemplate> {
protected:
    GameTemplates() {
        RegisterGameComponents();
        _root = TestTempDir() + "/game-templates";
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
        for (const char* folder : {"Prefabs", "Audio"})
            std::filesystem::copy(std::string(FERRIS_ASSET_DIR "/") + folder, _root + "/" + folder,
                                  std::filesystem::copy_options::recursive);
        _trialsRoot.emplace(_root.c_str());  // each scene trial's world reads it
    }

    // For "Guest/Guest 2" the path ends in Prefabs/Guest/Guest 2.prefab.json. The stream is a
    // temporary, so the new text is written out and the file closed before the trial reads it.
    void Break(const BrokenTemplate& c) const {
        const std::string path = _root + "/Prefabs/" + c.file + ".prefab.json";
        if (c.text)
            std::ofstream(path, std::ios::binary) << c.text;
        else
            std::filesystem::remove(path);
    }

    std::string _root;
    std::optional<AssetsVariable> _trialsRoot;
};
}  // namespace

TEST_P(GameTemplates, BrokenTemplateStopsTheLoadWithOneLine) {
    const BrokenTemplate& c = GetParam();
    Break(c);
    SceneTrial::Outcome outcome = SceneTrial::Run(MainScene());
    EXPECT_NE(outcome.error.find(c.expected), std::string::npos) << outcome.error;
    EXPECT_EQ(outcome.error.find('\n'), std::string::npos) << outcome.error;
    // No frame was played, so the error came from the load and not from a later copy.
    EXPECT_EQ(outcome.frames, 0);
}

INSTANTIATE_TEST_SUITE_P(PlayTimeTemplates, GameTemplates, testing::ValuesIn(Cases));

// The copy of the shipped templates plays, so each case above fails by its own break alone.
TEST_F(GameTemplates, UnbrokenCopyPlays) {
    SceneTrial::Outcome outcome = SceneTrial::Run(MainScene());
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.frames, SceneTrial::DefaultFrames);
}
