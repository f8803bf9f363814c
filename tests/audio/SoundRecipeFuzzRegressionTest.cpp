#include <gtest/gtest.h>

#include <set>

#include "SoundRecipeTrial.h"
#include "support/FuzzCaseFolder.h"

// The recipes fuzzer's seeds and the inputs it once failed on. Each must be turned away with a load
// error naming the problem, or render and mix without a fault.
namespace {
struct RecipeCase {
    const char* file;
    const char* expectedError;  // a part of the load error; empty when the file must render
};

std::ostream& operator<<(std::ostream& out, const RecipeCase& c) {
    return out << c.file;
}

const RecipeCase Cases[] = {
    {"step-at-its-documented-minimum.json", ""},
    {"every-field-at-its-top.json", ""},
    {"silent-and-empty.json", ""},
    {"a-note-every-minute.json", "sound 'coin': lasts 3540.16 s; a sound lasts at most 120 s"},
    {"four-thousand-notes.json", "sound 'coin' / layers[0]: more than 1000 layers in one sound"},
    {"layers-of-three-minutes.json", "sound 'drone' / layers: they last 360 s together; at most 300 s"},
};

const FuzzCaseFolder Folder{FERRIS_ASSET_DIR "/../tests/data/fuzz-sounds/"};

class SoundRecipeFuzzRegression : public testing::TestWithParam<RecipeCase> {};
}  // namespace

TEST_P(SoundRecipeFuzzRegression, FoundInputIsRejectedCleanlyOrRendersWithinFullScale) {
    const RecipeCase& c = GetParam();
    const nlohmann::json document = Folder.Read(c.file);
    ASSERT_FALSE(document.is_discarded()) << c.file << " is missing or not JSON";
    const SoundRecipeTrial::Outcome outcome = SoundRecipeTrial::Run(document);
    EXPECT_EQ(outcome.fault, "");
    if (*c.expectedError) {
        EXPECT_NE(outcome.error.find(c.expectedError), std::string::npos) << outcome.error;
        EXPECT_EQ(outcome.sounds, 0u);
    } else {
        EXPECT_EQ(outcome.error, "");
        EXPECT_GT(outcome.sounds, 0u);
    }
}

TEST(SoundRecipeFuzzRegressionCases, EveryFileOfTheFolderHasItsExpectation) {
    std::set<std::string> listed;
    for (const RecipeCase& c : Cases) listed.insert(c.file);
    EXPECT_EQ(Folder.Files(), listed);
}

INSTANTIATE_TEST_SUITE_P(FoundByFuzzing, SoundRecipeFuzzRegression, testing::ValuesIn(Cases));
