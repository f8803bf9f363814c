/*
 * Replays stored JSON documents through SceneTrial::Run and compares each outcome with a table. A
 * row with an error text wants that text inside the load error and no frame played; a row with an
 * empty text wants no error and SceneTrial::DefaultFrames frames. A second test compares the table
 * with the folder's file list, so that the two cannot drift apart.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "SceneTrial.h"
#include "engine/core/Time.h"
#include "game/GameComponents.h"
#include "support/FuzzCaseFolder.h"

// Inputs the scene loader's fuzzer once crashed or hung on. Each must now be turned away with a
// load error naming the problem, or play its frames to the end.
namespace {
struct FuzzCase {
    const char* file;
    const char* expectedError;  // a part of the load error; empty when the document must play
};

// gtest finds this overload through the argument's namespace and prints the file name for a
// failing case; without it the struct would be shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const FuzzCase& c) {
    return out << c.file;
}

// The texts are searched for inside the message, so a row may begin in the middle of one, as "Gate
// Post' / Renderer / size" does.
const FuzzCase Cases[] = {
    {"guest-template-without-parameters.json", "Guest / Parameters: needs one active in the scene"},
    {"wheel-template-without-parameters.json",
     "FerrisWheelContainer / Parameters: needs one active in the scene"},
    {"object-name-not-text.json", "object '#2' / name: expected a text"},
    {"particle-burst-count-beyond-int.json", "ParticleSystem / burstCounts: expected counts from 0 to 10000"},
    {"nav-ground-two-billion-units-wide.json",
     "navigation mesh: navmesh: the walkable ground is more than 4096 cells across"},
    {"demo-scene-without-effect-manager.json", ""},
    {"guest-entry-a-billion-units-off-the-ground.json", ""},
    {"queue-top-a-billion-units-off-the-ground.json", ""},
    {"entry-and-exit-two-billion-units-off-the-ground.json",
     "Gate Post' / Renderer / size: expected a number within float range"},
    {"hud-scaled-so-the-buttons-are-off-screen.json", ""},
    {"hud-reference-height-half-a-pixel.json",
     "HUD Canvas' / Canvas / referenceResolution: expected a width and height of at least 1 px"},
    {"guests-two-billion-times-their-size.json", ""},
    {"wandering-guests-without-parameters.json",
     "WanderingGuests / Parameters: needs one active in the scene"},
    {"parameters-twice-on-one-object.json",
     "object 'Parameters' / Parameters / Parameters: another one is kept already, so this one would remove "
     "its object and the Parameters on it"},
    {"effect-beside-a-camera.json",
     "object 'Camera' / ParticleSystem / object: an effect removes its object when done, so the object and "
     "its children may hold only particle systems, not Camera (on 'Camera')"},
    {"stand-wheel-cleared-by-an-override.json",
     "FerrisWheelContainer / _stand: the stand 'Stand' has no _wheel"},
    {"field-nested-beyond-the-limit.json", "lists and objects nested more than 100 levels deep"},
    {"objects-nested-beyond-the-limit.json", "object 'Link': nested more than 128 objects deep"},
    {"gondola-capacity-the-largest-int.json",
     "Parameters / _gondolaCapacity: expected an integer >= 0 and <= 1000, got 2147483647"},
    {"wandering-guests-two-billion-of-them.json",
     "WanderingGuests / _count: expected an integer >= 0 and <= 5000, got 2147483647"},
};

// Adjacent literals are joined at compile time, so FERRIS_ASSET_DIR has to expand to a string
// literal.
const FuzzCaseFolder Folder{FERRIS_ASSET_DIR "/../tests/data/fuzz/"};

class FuzzRegression : public testing::TestWithParam<FuzzCase> {
protected:
    // gtest builds a new fixture for every row, so the registration has to bear being repeated
    // within one process.
    FuzzRegression() { RegisterGameComponents(); }
};
}  // namespace

TEST_P(FuzzRegression, FoundInputIsRejectedCleanlyOrPlaysToTheEnd) {
    const FuzzCase& c = GetParam();
    nlohmann::json document = Folder.Read(c.file);
    ASSERT_FALSE(document.is_discarded()) << c.file << " is missing or not JSON";
    SceneTrial::Outcome outcome = SceneTrial::Run(document);
    // Tests the first character, which is the closing zero only for an empty text; the pointer
    // itself must never be null.
    if (*c.expectedError) {
        EXPECT_NE(outcome.error.find(c.expectedError), std::string::npos) << outcome.error;
        EXPECT_EQ(outcome.frames, 0);
    } else {
        EXPECT_EQ(outcome.error, "");
        // No error is not enough: a run that stops early has fewer frames and fails here.
        EXPECT_EQ(outcome.frames, SceneTrial::DefaultFrames);
    }
}

// A found input dropped into the folder without its expectation would never be played.
TEST(FuzzRegressionCases, EveryFileOfTheFolderHasItsExpectation) {
    std::set<std::string> listed;
    for (const FuzzCase& c : Cases) listed.insert(c.file);
    // Comparing sets leaves the order of the rows free, and fails both for a file without a row
    // and for a row without a file.
    EXPECT_EQ(Folder.Files(), listed);
}

// Makes one test per row, so a new case needs only its file in the folder and its row in Cases.
INSTANTIATE_TEST_SUITE_P(FoundByFuzzing, FuzzRegression, testing::ValuesIn(Cases));
