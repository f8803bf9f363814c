/*
 * Turns a JSON document of named sounds into recipes, checking each value as it is read. Parse
 * checks the outer object, ReadRecipe one sound and ReadLayer one layer, which may expand into
 * several when it lists notes. A Where travels down with them and holds the position reached, so
 * the first fault found throws a LoadError that says where it is, and no partial list is returned.
 */
#include "engine/audio/SoundRecipeReader.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"

namespace engine {
namespace {
using nlohmann::json;

// ReadWave casts an index in this list straight to Waveform, so the order must match the
// enumerators.
constexpr std::array<const char*, 5> WaveNames = {"sine", "triangle", "square", "saw", "noise"};

// The place being read, for error messages. It refers to the file name without copying it, so that
// string must outlive it.
struct Where {
    const std::string& file;
    std::string sound;
    int layer = -1;

    // Joins the known parts of the place: file "a.json", sound "coin", layer 0 and field "from"
    // give "a.json: sound 'coin' / layers[0] / from: " and the message. A negative layer or an
    // empty field is left out.
    [[noreturn]] void Fail(const std::string& field, const std::string& message) const {
        std::string at = file + ": sound '" + sound + "'";
        if (layer >= 0) at += " / layers[" + std::to_string(layer) + "]";
        if (!field.empty()) at += " / " + field;
        throw LoadError(at + ": " + message);
    }
};

// Without this a misspelt key would go unnoticed and the field would quietly take its default.
void RejectUnknownKeys(const json& object, const std::set<std::string>& known, const Where& where) {
    for (const auto& [key, value] : object.items())
        if (!known.count(key)) where.Fail(key, "not a field of a sound recipe");
}

// The fallback is returned without a range check, so it may lie outside [min, max]: "length" uses
// 0 that way to mean that none was given.
float Number(const json& object, const char* key, float fallback, float min, float max, const Where& where) {
    auto found = object.find(key);
    if (found == object.end()) return fallback;
    if (!found->is_number()) where.Fail(key, "expected a number, got " + found->dump());
    const double value = found->get<double>();
    // Checked as a double, before narrowing to float could round the value or overflow.
    if (!std::isfinite(value) || value < min || value > max) {
        std::ostringstream range;
        range << "expected a number in [" << min << ", " << max << "], got " << found->dump();
        where.Fail(key, range.str());
    }
    return static_cast<float>(value);
}

Waveform ReadWave(const json& layer, const Where& where) {
    auto found = layer.find("wave");
    if (found == layer.end()) return Waveform::Sine;
    if (found->is_string())
        for (size_t i = 0; i < WaveNames.size(); ++i)
            if (*found == WaveNames[i]) return static_cast<Waveform>(i);
    where.Fail("wave", "expected one of sine, triangle, square, saw, noise, got " + found->dump());
}

// Appends to out one layer, or one per note when "notes" is present. Fields left out keep the
// values SoundLayer starts with or the fallbacks given here.
void ReadLayer(const json& object, const Where& where, std::vector<SoundLayer>& out) {
    if (!object.is_object()) where.Fail("", "expected an object, got " + object.dump());
    RejectUnknownKeys(object,
                      {"wave", "from", "to", "start", "attack", "hold", "release", "gain", "lowpass",
                       "lowpassTo", "vibrato", "vibratoSemitones", "notes", "step"},
                      where);
    constexpr float MaxHz = 20000.0f, MaxSeconds = 60.0f;
    SoundLayer layer;
    layer.wave = ReadWave(object, where);
    layer.fromHz = Number(object, "from", 440.0f, 1.0f, MaxHz, where);
    // Without "to" the sweep ends where it began, so the pitch is steady.
    layer.toHz = Number(object, "to", layer.fromHz, 1.0f, MaxHz, where);
    layer.start = Number(object, "start", 0.0f, 0.0f, MaxSeconds, where);
    layer.attack = Number(object, "attack", layer.attack, 0.0f, MaxSeconds, where);
    layer.hold = Number(object, "hold", layer.hold, 0.0f, MaxSeconds, where);
    layer.release = Number(object, "release", layer.release, 0.0f, MaxSeconds, where);
    layer.gain = Number(object, "gain", 1.0f, 0.0f, 10.0f, where);
    layer.lowpassHz = Number(object, "lowpass", 0.0f, 0.0f, MaxHz, where);
    layer.lowpassToHz = Number(object, "lowpassTo", 0.0f, 0.0f, MaxHz, where);
    layer.vibratoHz = Number(object, "vibrato", 0.0f, 0.0f, 100.0f, where);
    layer.vibratoSemitones = Number(object, "vibratoSemitones", 0.0f, 0.0f, 12.0f, where);
    auto notes = object.find("notes");
    if (notes == object.end()) {
        out.push_back(layer);
        return;
    }
    if (!notes->is_string())
        where.Fail("notes", "expected note names such as \"C5 E5 G5\", got " + notes->dump());
    const float step = Number(object, "step", 0.25f, 0.001f, MaxSeconds, where);
    std::istringstream names(notes->get<std::string>());
    std::string name;
    for (int i = 0; names >> name; ++i) {
        // A rest still advances i and so takes up a step: "C5 - G5" with start 0.5 and step 0.25
        // puts C5 at 0.5 and G5 at 1.0.
        if (name == "-") continue;
        const float hz = SoundRecipeReader::NoteHz(name);
        if (hz <= 0.0f) where.Fail("notes", "'" + name + "' is not a note (C4, F#5, Bb3 or - for a rest)");
        // Each note copies the envelope, gain, filter and vibrato; its own steady pitch replaces
        // "from" and "to".
        SoundLayer note = layer;
        note.fromHz = note.toHz = hz;
        note.start = layer.start + step * static_cast<float>(i);
        out.push_back(note);
    }
}

SoundRecipe ReadRecipe(const std::string& name, const json& object, const std::string& file) {
    Where where{file, name};
    if (!object.is_object()) where.Fail("", "expected an object, got " + object.dump());
    RejectUnknownKeys(object, {"peak", "loop", "length", "layers"}, where);
    SoundRecipe recipe;
    recipe.name = name;
    recipe.peak = Number(object, "peak", recipe.peak, 0.0f, 1.0f, where);
    if (auto loop = object.find("loop"); loop != object.end()) {
        if (!loop->is_boolean()) where.Fail("loop", "expected true or false, got " + loop->dump());
        recipe.loop = loop->get<bool>();
    }
    // Must be asked before the length is read, since a missing one would otherwise pass as 0.
    if (recipe.loop && !object.contains("length")) where.Fail("length", "a loop needs its length in seconds");
    recipe.loopLength = Number(object, "length", 0.0f, 0.01f, 120.0f, where);
    auto layers = object.find("layers");
    if (layers == object.end() || !layers->is_array() || layers->empty())
        where.Fail("layers", "expected a list of at least one layer");
    for (size_t i = 0; i < layers->size(); ++i) {
        where.layer = static_cast<int>(i);
        // The index set just before makes faults inside this layer name it; faults in the recipe's
        // own fields come earlier, while it is still -1.
        ReadLayer((*layers)[i], where, recipe.layers);
    }
    return recipe;
}
}  // namespace

// Accepts a capital letter, at most one # or b, and one octave digit from 0 to 8. "C#5" gives
// semitone 1 and number 12 * 6 + 1 = 73, four above A4's 69, so 440 * 2^(4/12), about 554.4 Hz.
float SoundRecipeReader::NoteHz(const std::string& note) {
    static constexpr std::array<int, 7> Semitones = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return 0.0f;
    int semitone = Semitones[note[0] - 'A'];
    size_t at = 1;
    if (note[at] == '#')
        ++semitone, ++at;
    else if (note[at] == 'b')
        --semitone, ++at;
    // The length test comes first, so a name that ends after its accidental, such as "C#", is
    // refused before a digit is looked for.
    if (at + 1 != note.size() || note[at] < '0' || note[at] > '8') return 0.0f;
    // The semitone may be -1, for Cb, which lands on the B of the octave below.
    const int midi = 12 * (note[at] - '0' + 1) + semitone;
    return 440.0f * std::exp2((midi - 69) / 12.0f);
}

std::vector<SoundRecipe> SoundRecipeReader::Parse(const json& document, const std::string& file) {
    // The key must be known to exist before it is indexed, because operator[] on a const document
    // does not insert a missing one.
    if (!document.is_object() || !document.contains("sounds") || !document["sounds"].is_object())
        throw LoadError(file + ": expected an object with \"sounds\": {name: recipe, ...}");
    for (const auto& [key, value] : document.items())
        if (key != "sounds") throw LoadError(file + ": '" + key + "' is not a field of a sound recipe file");
    std::vector<SoundRecipe> recipes;
    for (const auto& [name, recipe] : document["sounds"].items())
        recipes.push_back(ReadRecipe(name, recipe, file));
    return recipes;
}

std::vector<SoundRecipe> SoundRecipeReader::ReadFile(const std::string& path) {
    return Parse(SceneLoader::ReadJsonFile(path), path);
}

}  // namespace engine
