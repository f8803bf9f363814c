/*
 * Feeds small JSON documents to SoundRecipeReader and checks either the recipes that come out or
 * the LoadError that stops the reading. The helpers further down build documents that sit at a
 * limit or go past it, for single fields as well as for whole sounds and files. Errors are matched
 * by a fragment of their text, so the path of sound, layer and field and the printed numbers are
 * part of what is held fixed.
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
    // Picked by name, so the test does not depend on the order in which the sounds are returned.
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
    // C5 lies three semitones above A4: 440 * 2^(3/12) = 523.25.
    EXPECT_NEAR(tune.layers[1].fromHz, 523.25f, 0.01f);
    // The rest makes no layer but takes up a step: A4 is slot 0, the rest slot 1 and C5 slot 2, so
    // C5 starts at 0.25 + 2 * 0.5 = 1.25.
    EXPECT_FLOAT_EQ(tune.layers[1].start, 1.25f);
}

TEST(SoundRecipeReader, NoteNamesGiveEqualTemperedFrequencies) {
    const std::pair<const char*, float> cases[] = {{"A4", 440.0f},   {"A3", 220.0f},   {"C4", 261.63f},
                                                   {"C#5", 554.37f}, {"Bb3", 233.08f}, {"E6", 1318.51f}};
    // Each semitone is a factor of 2^(1/12) from A4 = 440. C#5 is 4 above, giving 554.37; Bb3 is
    // 11 below, giving 233.08.
    for (const auto& [name, hz] : cases) EXPECT_NEAR(SoundRecipeReader::NoteHz(name), hz, 0.01f) << name;
    // NoteHz answers 0 for what is not a note and does not throw; Parse is what turns such a name
    // into a load error, as the 'Q4' case below shows. Refused here are a lower-case letter, a
    // missing octave, a second octave digit and an octave out of range, among others.
    for (const char* bad : {"", "H4", "A", "A44", "a4", "C#", "Cx4", "A9"})
        EXPECT_EQ(SoundRecipeReader::NoteHz(bad), 0.0f) << bad;
}

TEST(SoundRecipeReader, MistakesAreLoadErrorsNamingSoundLayerAndField) {
    // Layers are counted from 0, so the bad layer after an empty one is layers[1]. An empty layer
    // {} is valid by itself, which leaves the intended mistake as the only one in its document.
    // Unknown fields such as "gian" are errors too, so a misspelt name cannot quietly leave a
    // default in place.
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
            SoundRecipeReader::Parse(json::parse(text), "s.json");
            // Reached only when Parse accepts the document; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const engine::LoadError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

TEST(SoundRecipeReader, MissingFileIsALoadError) {
    EXPECT_THROW(SoundRecipeReader::ReadFile("/no/such/file.sounds.json"), engine::LoadError);
}

namespace {
// The closed range of one field: min and max themselves are accepted.
struct Bound {
    const char* field;
    double min, max;
    bool ofTheSound = false;  // a field of the sound, not of its layer
};

// A sound whose one field is set to value; the others as the reader's defaults want them.
json WithField(const Bound& bound, double value) {
    json layer = {{"notes", "C4"}};
    // A loop needs a length, so both are given. When the field under test is "length", its value
    // replaces the 1.
    json sound = {{"loop", true}, {"length", 1}};
    (bound.ofTheSound ? sound : layer)[bound.field] = value;
    // The layer is copied into the array, so this has to come after the field has been set; a
    // later change to `layer` would not reach the sound.
    sound["layers"] = json::array({layer});
    return {{"sounds", {{"a", sound}}}};
}
}  // namespace

TEST(SoundRecipeReader, EveryBoundIsAcceptedExactlyAndRefusedJustBeyond) {
    const Bound bounds[] = {
        {"from", 1, 20000},
        {"to", 1, 20000},
        {"start", 0, 60},
        {"attack", 0, 60},
        {"hold", 0, 60},
        {"release", 0, 60},
        {"gain", 0, 10},
        {"lowpass", 0, 20000},
        {"lowpassTo", 0, 20000},
        {"vibrato", 0, 100},
        {"vibratoSemitones", 0, 12},
        {"step", 0.001, 60},
        {"peak", 0, 1, true},
        {"length", 0.01, 120, true},
    };
    for (const Bound& bound : bounds) {
        SCOPED_TRACE(bound.field);
        for (double value : {bound.min, bound.max})
            EXPECT_NO_THROW(SoundRecipeReader::Parse(WithField(bound, value), "s.json")) << value;
        // A positive minimum is scaled down by a millionth, so 0.001 becomes 0.000999999. Zero
        // cannot be scaled, so a tiny negative number stands just below it. A millionth is still
        // more than a float's rounding, so the value stays distinct from the bound in either
        // precision.
        const double below = bound.min > 0 ? bound.min * (1 - 1e-6) : -1e-9;
        for (double value : {below, bound.max * (1 + 1e-6)})
            EXPECT_THROW(SoundRecipeReader::Parse(WithField(bound, value), "s.json"), engine::LoadError)
                << value;
    }
}

namespace {
// One layer entry whose notes the reader spreads out into `count` layers, one step apart. The last
// note starts at (count - 1) * step, and the sound ends when that note has died away.
json Notes(int count, double step, double release = 0.1) {
    std::string notes;
    for (int i = 0; i < count; ++i) notes += "C4 ";
    return {{"layers", json::array({{{"notes", notes}, {"step", step}, {"release", release}}})}};
}

// None of the layers sets a start, so they sound together: the sound is only as long as one layer,
// while the summed layer time is count * seconds. This lets the tests pass the limit on work
// without passing the one on length.
json Layers(int count, double seconds) {
    json layers = json::array();
    for (int i = 0; i < count; ++i) layers.push_back({{"attack", 0}, {"hold", seconds}, {"release", 0}});
    return {{"layers", layers}};
}

// One layer of a minute ending at `seconds`.
json EndingAt(double seconds) {
    // For 110 the layer starts at 50 and holds for 60. Since a start must lie within 0 to 60,
    // `seconds` can run from 60 to 120.
    return {
        {"layers", json::array({{{"start", seconds - 60}, {"attack", 0}, {"hold", 60}, {"release", 0}}})}};
}

json FileOf(std::vector<json> sounds) {
    json file = {{"sounds", json::object()}};
    // JSON objects keep their keys sorted as text, so s0 to s9 stay in the order given, which the
    // "up to here" messages rely on. From eleven sounds on, s10 would come before s2.
    for (size_t i = 0; i < sounds.size(); ++i) file["sounds"]["s" + std::to_string(i)] = sounds[i];
    return file;
}
}  // namespace

TEST(SoundRecipeReader, SoundsAndFilesBeyondTheirLengthOrWorkAreOneLoadError) {
    // Three notes 60 s apart: the last starts at 120 and rings for 0.155, hence 120.155 s. Three
    // sounds of 110 s make 330, over the 300 of a file, while two make only 220. Layers(100, 2.5)
    // is 250 s of layers, allowed in one sound, but the third brings the file to 750, over 600.
    // Four sounds of 1000 layers fill the 4000 exactly, so one more layer in s4 is too many.
    const std::pair<json, const char*> cases[] = {
        {FileOf({Notes(4000, 60)}), "sound 's0' / layers[0]: more than 1000 layers in one sound"},
        {FileOf({Notes(60, 60)}), "sound 's0': lasts 3540.16 s; a sound lasts at most 120 s"},
        {FileOf({Notes(3, 60)}), "sound 's0': lasts 120.155 s"},
        {FileOf({Notes(1001, 0.001)}), "sound 's0' / layers[0]: more than 1000 layers in one sound"},
        {FileOf({Layers(1000, 60)}), "sound 's0' / layers: they last 60000 s together; at most 300 s"},
        {FileOf({EndingAt(110), EndingAt(110), EndingAt(110)}),
         "sound 's2': the sounds up to here last 330 s together; a file's sounds last at most 300 s"},
        {FileOf({Layers(100, 2.5), Layers(100, 2.5), Layers(100, 2.5)}),
         "sound 's2': the layers up to here last 750 s together; a file's layers last at most 600 s"},
        {FileOf({Layers(1000, 0), Layers(1000, 0), Layers(1000, 0), Layers(1000, 0), Layers(1, 0)}),
         "sound 's4': more than 4000 layers in the file"},
    };
    for (const auto& [document, message] : cases) {
        SCOPED_TRACE(message);
        try {
            SoundRecipeReader::Parse(document, "s.json");
            ADD_FAILURE() << "no error";
        } catch (const engine::LoadError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
    // Up to the limits everything is read.
    EXPECT_NO_THROW(SoundRecipeReader::Parse(FileOf({Layers(1000, 0.12), Layers(1000, 0.12)}), "s.json"));
    // The largest step allowed, with a second note that starts at 60 s and so ends well within the
    // 120 s of a sound.
    EXPECT_NO_THROW(SoundRecipeReader::Parse(FileOf({Notes(2, 60, 0)}), "s.json"));
}
