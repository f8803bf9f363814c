/*
 * Feeds small JSON documents to SoundRecipeReader and checks the recipes or the errors that come
 * back. Valid input shows how fields and note sequences become layers, and note names are checked
 * on their own through NoteHz. Bad input must end in a LoadError whose text leads to the exact
 * place in the document.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/LoadError.h"
#include "engine/audio/SoundRecipeReader.h"

using engine::SoundRecipeReader;
using nlohmann::json;

TEST(SoundRecipeReader, ReadsLayersWithDefaultsAndNoteSequences) {
    const json document = json::parse(R"({"sounds": {
        "pop": {"peak": 0.5, "layers": [{"wave": "square", "from": 300, "to": 900, "start": 0.1}]},
        "tune": {"loop": true, "length": 2, "layers": [{"notes": "A4 - C5", "step": 0.5, "start": 0.25}]}}})");
    const auto recipes = SoundRecipeReader::Parse(document, "s.json");
    ASSERT_EQ(recipes.size(), 2u);
    // The order of the recipes is not relied on, so they are told apart by name; the size check
    // above makes both indices valid.
    const auto& pop = recipes[0].name == "pop" ? recipes[0] : recipes[1];
    const auto& tune = recipes[0].name == "pop" ? recipes[1] : recipes[0];
    EXPECT_FLOAT_EQ(pop.peak, 0.5f);
    ASSERT_EQ(pop.layers.size(), 1u);
    EXPECT_EQ(pop.layers[0].wave, engine::Waveform::Square);
    EXPECT_FLOAT_EQ(pop.layers[0].fromHz, 300.0f);
    EXPECT_FLOAT_EQ(pop.layers[0].toHz, 900.0f);
    EXPECT_FLOAT_EQ(pop.layers[0].start, 0.1f);
    EXPECT_TRUE(tune.loop);
    EXPECT_FLOAT_EQ(tune.loopLength, 2.0f);
    // The rest keeps its place in time.
    ASSERT_EQ(tune.layers.size(), 2u);
    EXPECT_FLOAT_EQ(tune.layers[0].fromHz, 440.0f);
    EXPECT_FLOAT_EQ(tune.layers[0].start, 0.25f);
    EXPECT_NEAR(tune.layers[1].fromHz, 523.25f, 0.01f);
    // Each entry takes one step, rests included: A4 at 0.25, the rest at 0.75, C5 at 0.25 + 2 *
    // 0.5 = 1.25. The rest itself makes no layer.
    EXPECT_FLOAT_EQ(tune.layers[1].start, 1.25f);
}

TEST(SoundRecipeReader, NoteNamesGiveEqualTemperedFrequencies) {
    // A semitone is a factor of 2^(1/12) counted from A4: C4 lies nine below, 440 * 2^(-9/12) =
    // 261.63.
    const std::pair<const char*, float> cases[] = {{"A4", 440.0f},   {"A3", 220.0f},   {"C4", 261.63f},
                                                   {"C#5", 554.37f}, {"Bb3", 233.08f}, {"E6", 1318.51f}};
    for (const auto& [name, hz] : cases) EXPECT_NEAR(SoundRecipeReader::NoteHz(name), hz, 0.01f) << name;
    // 0 stands for "not a note". Lower case, a missing or second digit, an unknown accidental and
    // an octave out of range all give it.
    for (const char* bad : {"", "H4", "A", "A44", "a4", "C#", "Cx4", "A9"})
        EXPECT_EQ(SoundRecipeReader::NoteHz(bad), 0.0f) << bad;
}

TEST(SoundRecipeReader, MistakesAreLoadErrorsNamingSoundLayerAndField) {
    // Each document is paired with a piece of its message, so the part after it, such as a list of
    // allowed values, may change freely. Layer numbers count from 0: the bad "attack" in the
    // second layer is reported as layers[1].
    const std::pair<const char*, const char*> cases[] = {
        {R"({"noises": {}})", "s.json: expected an object with \"sounds\""},
        {R"({"sounds": {}, "extra": 1})", "s.json: 'extra' is not a field"},
        {R"({"sounds": {"a": {"layers": []}}})", "sound 'a' / layers: expected a list of at least one layer"},
        {R"({"sounds": {"a": {"layers": [{"wave": "organ"}]}}})",
         "sound 'a' / layers[0] / wave: expected one of"},
        {R"({"sounds": {"a": {"layers": [{}, {"attack": -1}]}}})",
         "sound 'a' / layers[1] / attack: expected a number in"},
        {R"({"sounds": {"a": {"layers": [{"from": "high"}]}}})",
         "sound 'a' / layers[0] / from: expected a number"},
        {R"({"sounds": {"a": {"layers": [{"gian": 1}]}}})", "sound 'a' / layers[0] / gian: not a field"},
        {R"({"sounds": {"a": {"peak": 1.5, "layers": [{}]}}})",
         "sound 'a' / peak: expected a number in [0, 1]"},
        {R"({"sounds": {"a": {"loop": true, "layers": [{}]}}})",
         "sound 'a' / length: a loop needs its length"},
        {R"({"sounds": {"a": {"layers": [{"notes": "C4 Q4"}]}}})",
         "sound 'a' / layers[0] / notes: 'Q4' is not a note"},
        {R"({"sounds": {"a": {"layers": [{"notes": "C4", "step": 0}]}}})", "sound 'a' / layers[0] / step"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        try {
            // Malformed JSON in the table would throw the parser's own exception, which the
            // handler below does not take for a LoadError.
            SoundRecipeReader::Parse(json::parse(text), "s.json");
            ADD_FAILURE() << "no error";
        } catch (const engine::LoadError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

// A file that cannot be read gives the same error type as bad content, so callers need one
// handler.
TEST(SoundRecipeReader, MissingFileIsALoadError) {
    EXPECT_THROW(SoundRecipeReader::ReadFile("/no/such/file.sounds.json"), engine::LoadError);
}
