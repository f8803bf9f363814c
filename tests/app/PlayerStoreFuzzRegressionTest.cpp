#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "SavedParkTrial.h"
#include "StageStoreTrial.h"
#include "game/GameComponents.h"
#include "support/FuzzCaseFolder.h"

// The player's files fuzzer's seeds and the inputs it once failed on. Each is read as the stage
// store and as the saved park: each reader must turn it away saying why, or use it (a save is then
// rebuilt in the shipped scene and played), without breaking any of its promises.
namespace {
struct StoreCase {
    const char* file;
    const char* storeDamage;  // a part of what the stage store finds wrong; empty when it reads
    const char* saveRefusal;  // a part of why the save is not restored; empty when it is
};

std::ostream& operator<<(std::ostream& out, const StoreCase& c) {
    return out << c.file;
}

const StoreCase Cases[] = {
    {"store-sound-on.txt", "", "not JSON"},
    {"park-after-20s.json", "line 1: not a stage store", ""},
    {"park-after-120s.json", "line 1: not a stage store", ""},
    {"park-after-400s.json", "line 1: not a stage store", ""},
    {"park-after-600s.json", "line 1: not a stage store", ""},
    {"park-after-1800s.json", "line 1: not a stage store", ""},
    {"add-level-at-the-top-of-its-counter.json", "line 1: not a stage store", ""},
    {"played-to-the-end-of-the-centuries.json", "line 1: not a stage store", ""},
    {"saved-at-the-end-of-the-clock.json", "line 1: not a stage store", ""},
};

const FuzzCaseFolder Folder{FERRIS_ASSET_DIR "/../tests/data/fuzz-store/"};

class PlayerStoreFuzzRegression : public testing::TestWithParam<StoreCase> {
protected:
    static void SetUpTestSuite() {
        RegisterGameComponents();
        folder = std::filesystem::temp_directory_path() /
                 ("player-store-regression-" + std::to_string(::getpid()));
        save = std::make_unique<SavedParkTrial>(FERRIS_ASSET_DIR "/scenes/Main.scene.json", folder + "/save");
    }
    static void TearDownTestSuite() {
        save.reset();
        std::filesystem::remove_all(folder);
    }
    static inline std::string folder;
    static inline std::unique_ptr<SavedParkTrial> save;  // the shipped scene, loaded once for every case
};
}  // namespace

TEST_P(PlayerStoreFuzzRegression, FoundInputIsTurnedAwaySayingWhyOrUsedAsTheReadersPromise) {
    const StoreCase& c = GetParam();
    const std::string text = Folder.Text(c.file);
    ASSERT_FALSE(text.empty()) << c.file << " is missing";
    const StageStoreTrial::Outcome stored = StageStoreTrial(folder + "/store").Run(text);
    EXPECT_EQ(stored.fault, "");
    if (*c.storeDamage)
        EXPECT_NE(stored.damage.find(c.storeDamage), std::string::npos) << stored.damage;
    else
        EXPECT_EQ(stored.damage, "");
    const SavedParkTrial::Outcome restored = save->Run(text);
    EXPECT_EQ(restored.fault, "");
    if (*c.saveRefusal) {
        EXPECT_NE(restored.refusal.find(c.saveRefusal), std::string::npos) << restored.refusal;
        EXPECT_EQ(restored.frames, 0);
    } else {
        EXPECT_EQ(restored.refusal, "");
        EXPECT_EQ(restored.frames, SavedParkTrial::DefaultFrames);
    }
}

TEST(PlayerStoreFuzzRegressionCases, EveryFileOfTheFolderHasItsExpectation) {
    std::set<std::string> listed;
    for (const StoreCase& c : Cases) listed.insert(c.file);
    EXPECT_EQ(Folder.Files(), listed);
}

INSTANTIATE_TEST_SUITE_P(FoundByFuzzing, PlayerStoreFuzzRegression, testing::ValuesIn(Cases));
