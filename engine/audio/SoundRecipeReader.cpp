/*
 * Turns a JSON document of named sounds into checked recipes. Parse hands each entry to
 * ReadRecipe, which reads its layers through ReadLayer; a layer with "notes" becomes one layer per
 * note. A Where travels along so that a fault can say which sound, layer and field it is in. The
 * first fault throws a LoadError, so a caller gets the whole list or nothing. Cost is limited at
 * three points: layers as they are added, each sound when it is read, and the running total of the
 * file.
 */
#include "engine/audio/SoundRecipeReader.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"

namespace engine {
namespace {
using nlohmann::json;

// The order must match the enumerators of Waveform, because ReadWave casts the index found here
// straight to one.
constexpr std::array<const char*, 5> WaveNames = {"sine", "triangle", "square", "saw", "noise"};

// Names and notes are free text: a message shows enough of them to find them.
std::string Shortened(const std::string& text) {
    // A text of 40 characters passes whole; one of 41 becomes 37 plus three dots, 40 again.
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

// Keeps a reference to the file name, so the name must outlive it. A layer of -1 means the fault
// concerns the sound as a whole.
struct Where {
    const std::string& file;
    std::string sound;
    int layer = -1;

    [[noreturn]] void Fail(const std::string& field, const std::string& message) const {
        // For file a.json, sound hit, layer 2 and field gain the message begins "a.json: sound
        // 'hit' / layers[2] / gain: ".
        std::string at = file + ": sound '" + Shortened(sound) + "'";
        if (layer >= 0) at += " / layers[" + std::to_string(layer) + "]";
        if (!field.empty()) at += " / " + field;
        throw LoadError(at + ": " + message);
    }
};

// Without this a misspelt optional key would go unnoticed and its default would be used.
void RejectUnknownKeys(const json& object, const std::set<std::string>& known, const Where& where) {
    for (const auto& [key, value] : object.items())
        if (!known.count(key)) where.Fail(Shortened(key), "not a field of a sound recipe");
}

// Bounds are doubles, as the file's numbers are: 0.001 is then exactly the documented minimum, not
// the float nearest it, which lies above it.
float Number(const json& object, const char* key, float fallback, double min, double max,
             const Where& where) {
    auto found = object.find(key);
    // The fallback is returned without a range check, so it may lie outside the bounds: "length"
    // falls back to 0 although its minimum is 0.01.
    if (found == object.end()) return fallback;
    if (!found->is_number()) where.Fail(key, "expected a number, got " + DescribeJson(*found));
    const double value = found->get<double>();
    // NaN compares false with both bounds and would pass them, hence the separate test for finite
    // values.
    if (!std::isfinite(value) || value < min || value > max) {
        std::ostringstream range;
        range << "expected a number in [" << min << ", " << max << "], got " << DescribeJson(*found);
        where.Fail(key, range.str());
    }
    return static_cast<float>(value);
}

Waveform ReadWave(const json& layer, const Where& where) {
    auto found = layer.find("wave");
    if (found == layer.end()) return Waveform::Sine;
    // A value that is not a string skips the search and ends in the same error as an unknown name.
    if (found->is_string())
        for (size_t i = 0; i < WaveNames.size(); ++i)
            if (*found == WaveNames[i]) return static_cast<Waveform>(i);
    where.Fail("wave", "expected one of sine, triangle, square, saw, noise, got " + DescribeJson(*found));
}

// Counted as it is added, so a sequence of millions of notes fails before it fills the memory.
void AddLayer(const SoundLayer& layer, const Where& where, std::vector<SoundLayer>& out) {
    // Tested before adding: with a limit of 1000 the 1000th layer goes in and the 1001st fails.
    if (out.size() >= SoundLimits::MaxLayers)
        where.Fail("", "more than " + std::to_string(SoundLimits::MaxLayers) +
                           " layers in one sound (each note counts as one)");
    out.push_back(layer);
}

void ReadLayer(const json& object, const Where& where, std::vector<SoundLayer>& out) {
    if (!object.is_object()) where.Fail("", "expected an object, got " + DescribeJson(object));
    RejectUnknownKeys(object,
                      {"wave", "from", "to", "start", "attack", "hold", "release", "gain", "lowpass",
                       "lowpassTo", "vibrato", "vibratoSemitones", "notes", "step"},
                      where);
    constexpr double MaxHz = 20000.0, MaxSeconds = 60.0;
    SoundLayer layer;
    layer.wave = ReadWave(object, where);
    layer.fromHz = Number(object, "from", 440.0f, 1.0, MaxHz, where);
    // Falls back to the frequency just read, not to the struct's 440, so "from": 880 alone holds a
    // steady 880 Hz instead of sweeping down.
    layer.toHz = Number(object, "to", layer.fromHz, 1.0, MaxHz, where);
    layer.start = Number(object, "start", 0.0f, 0.0, MaxSeconds, where);
    layer.attack = Number(object, "attack", layer.attack, 0.0, MaxSeconds, where);
    layer.hold = Number(object, "hold", layer.hold, 0.0, MaxSeconds, where);
    layer.release = Number(object, "release", layer.release, 0.0, MaxSeconds, where);
    layer.gain = Number(object, "gain", 1.0f, 0.0, 10.0, where);
    layer.lowpassHz = Number(object, "lowpass", 0.0f, 0.0, MaxHz, where);
    layer.lowpassToHz = Number(object, "lowpassTo", 0.0f, 0.0, MaxHz, where);
    layer.vibratoHz = Number(object, "vibrato", 0.0f, 0.0, 100.0, where);
    layer.vibratoSemitones = Number(object, "vibratoSemitones", 0.0f, 0.0, 12.0, where);
    auto notes = object.find("notes");
    if (notes == object.end()) {
        AddLayer(layer, where, out);
        return;
    }
    if (!notes->is_string())
        where.Fail("notes", "expected note names such as \"C5 E5 G5\", got " + DescribeJson(*notes));
    const float step = Number(object, "step", 0.25f, 0.001, MaxSeconds, where);
    std::istringstream names(notes->get<std::string>());
    std::string name;
    // Rests advance i too, which is what makes them take up time: with start 0 and step 0.25, "C5
    // - G5" puts G5 at index 2, so at 0.5 s.
    for (int i = 0; names >> name; ++i) {
        if (name == "-") continue;
        const float hz = SoundRecipeReader::NoteHz(name);
        // NoteHz answers 0 for text it cannot read; every real note lies above that.
        if (hz <= 0.0f)
            where.Fail("notes", "'" + Shortened(name) + "' is not a note (C4, F#5, Bb3 or - for a rest)");
        // Each note copies the layer's envelope, filter and vibrato, but its own pitch replaces
        // both ends of the sweep, so "from" and "to" have no effect beside "notes".
        SoundLayer note = layer;
        note.fromHz = note.toHz = hz;
        note.start = layer.start + step * static_cast<float>(i);
        AddLayer(note, where, out);
    }
}

std::string Seconds(double seconds) {
    std::ostringstream text;
    text << seconds << " s";
    return text.str();
}

// A loop's length says nothing about the work behind it: a one-second loop may hold 400 s of
// layers, which passes the first test and fails the second.
void CheckCost(const SoundRecipe& recipe, const Where& where) {
    if (recipe.Seconds() > SoundLimits::MaxSeconds)
        where.Fail("", "lasts " + Seconds(recipe.Seconds()) + "; a sound lasts at most " +
                           Seconds(SoundLimits::MaxSeconds));
    if (recipe.LayerSeconds() > SoundLimits::MaxLayerSeconds)
        where.Fail("layers", "they last " + Seconds(recipe.LayerSeconds()) + " together; at most " +
                                 Seconds(SoundLimits::MaxLayerSeconds) + " of layers make one sound");
}

// What every sound of a file costs together: the game renders them all at start.
struct FileCost {
    double seconds = 0.0;
    double layerSeconds = 0.0;
    size_t layers = 0;

    // Totals grow with each call, and the error names the sound that crosses a limit. With sounds
    // of 120, 120 and 100 s the third one fails, at 340 of 300 s.
    void Add(const SoundRecipe& recipe, const std::string& file) {
        seconds += recipe.Seconds();
        layerSeconds += recipe.LayerSeconds();
        layers += recipe.layers.size();
        const std::string at = file + ": sound '" + Shortened(recipe.name) + "': ";
        if (seconds > SoundLimits::MaxFileSeconds)
            throw LoadError(at + "the sounds up to here last " + Seconds(seconds) +
                            " together; a file's sounds last at most " +
                            Seconds(SoundLimits::MaxFileSeconds));
        if (layerSeconds > SoundLimits::MaxFileLayerSeconds)
            throw LoadError(at + "the layers up to here last " + Seconds(layerSeconds) +
                            " together; a file's layers last at most " +
                            Seconds(SoundLimits::MaxFileLayerSeconds));
        if (layers > SoundLimits::MaxFileLayers)
            throw LoadError(at + "more than " + std::to_string(SoundLimits::MaxFileLayers) +
                            " layers in the file (each note counts as one)");
    }
};

SoundRecipe ReadRecipe(const std::string& name, const json& object, const std::string& file) {
    Where where{file, name};
    if (!object.is_object()) where.Fail("", "expected an object, got " + DescribeJson(object));
    RejectUnknownKeys(object, {"peak", "loop", "length", "layers"}, where);
    SoundRecipe recipe;
    recipe.name = name;
    recipe.peak = Number(object, "peak", recipe.peak, 0.0, 1.0, where);
    if (auto loop = object.find("loop"); loop != object.end()) {
        if (!loop->is_boolean()) where.Fail("loop", "expected true or false, got " + DescribeJson(*loop));
        recipe.loop = loop->get<bool>();
    }
    // Checked before the read below, because Number would quietly return 0 for a missing length. A
    // sound that is not a loop may give a length; it is range-checked, but Seconds ignores it.
    if (recipe.loop && !object.contains("length")) where.Fail("length", "a loop needs its length in seconds");
    recipe.loopLength = Number(object, "length", 0.0f, 0.01, SoundLimits::MaxSeconds, where);
    auto layers = object.find("layers");
    if (layers == object.end() || !layers->is_array() || layers->empty())
        where.Fail("layers", "expected a list of at least one layer");
    for (size_t i = 0; i < layers->size(); ++i) {
        where.layer = static_cast<int>(i);
        ReadLayer((*layers)[i], where, recipe.layers);
    }
    where.layer = -1;
    // The layer index is back at -1 here, so these errors point at the sound and not at its last
    // layer.
    CheckCost(recipe, where);
    return recipe;
}
}  // namespace

float SoundRecipeReader::NoteHz(const std::string& note) {
    static constexpr std::array<int, 7> Semitones = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return 0.0f;
    int semitone = Semitones[note[0] - 'A'];
    size_t at = 1;
    // The semitone may leave 0..11 here and still comes out right: Cb4 gives 60 - 1 = 59, the same
    // as B3.
    if (note[at] == '#')
        ++semitone, ++at;
    else if (note[at] == 'b')
        --semitone, ++at;
    // Exactly one character must remain. The length is compared first, so "C#" without an octave
    // is turned down before its missing digit is looked at.
    if (at + 1 != note.size() || note[at] < '0' || note[at] > '8') return 0.0f;
    const int midi = 12 * (note[at] - '0' + 1) + semitone;
    return 440.0f * std::exp2((midi - 69) / 12.0f);
}

std::vector<SoundRecipe> SoundRecipeReader::Parse(const json& document, const std::string& file) {
    if (!document.is_object() || !document.contains("sounds") || !document["sounds"].is_object())
        throw LoadError(file + ": expected an object with \"sounds\": {name: recipe, ...}");
    for (const auto& [key, value] : document.items())
        if (key != "sounds")
            throw LoadError(file + ": '" + Shortened(key) + "' is not a field of a sound recipe file");
    std::vector<SoundRecipe> recipes;
    FileCost cost;
    // nlohmann::json keeps object keys sorted, so recipes come out in name order, not file order;
    // that order also decides which sound a file-wide limit is reported for.
    for (const auto& [name, recipe] : document["sounds"].items()) {
        recipes.push_back(ReadRecipe(name, recipe, file));
        cost.Add(recipes.back(), file);
    }
    return recipes;
}

std::vector<SoundRecipe> SoundRecipeReader::ReadFile(const std::string& path) {
    // The path doubles as the file name in error messages.
    return Parse(SceneLoader::ReadJsonFile(path), path);
}

}  // namespace engine
