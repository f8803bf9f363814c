/*
 * Turns a SavedPark into JSON text and back. Write first brings the time and income figures into
 * the ranges Read accepts, then builds the document. Read checks the nesting of the raw text,
 * parses it, and tests the kind and format before the other members. The Reader's checks throw at
 * the first bad value, and Read turns that exception into a failed Status, so no partly filled
 * park is returned. A member or range changed on one side has to change on the other.
 */
#include "game/ParkSaveDocument.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/assets/JsonDepth.h"
#include "game/UpgradeTable.h"

#ifndef FERRIS_PARK_VERSION
#define FERRIS_PARK_VERSION "unknown"
#endif

using nlohmann::json;

namespace {
constexpr const char* Kind = "Ferris Park saved park";
// A park nests four levels (document, park, gondolas, a colour); anything deeper is not a save.
constexpr int MaxDepth = 8;

json Color(const glm::vec4& c) {
    return json::array({c.r, c.g, c.b, c.a});
}

// What a value of the document must be; throws what is wrong, naming the value.
class Reader {
public:
    // The returned reference points into the given object, so the document must outlive it. An
    // empty where means the top level: the message is then "savedAt is missing", against
    // "park.money is missing" further down.
    const json& Member(const json& object, const char* name, const std::string& where) {
        if (!object.is_object()) Fail(where + " is not an object");
        auto it = object.find(name);
        if (it == object.end()) Fail(where + (where.empty() ? "" : ".") + name + " is missing");
        return *it;
    }
    double Number(const json& value, const std::string& what, double lowest, double highest) {
        if (!value.is_number()) Fail(what + " is not a number");
        const double number = value.get<double>();
        // NaN would pass both comparisons, hence the separate finite test.
        if (!std::isfinite(number) || number < lowest || number > highest)
            Fail(what + " " + value.dump() + " is out of range");
        return number;
    }
    int64_t Whole(const json& value, const std::string& what, int64_t lowest, int64_t highest) {
        // The stored type decides, not the value: 5.0 parses as a floating-point number and is
        // refused.
        if (!value.is_number_integer()) Fail(what + " is not a whole number");
        // Tested unsigned before the conversion, as 18446744073709551615 would otherwise come out
        // as -1. The cast needs a highest that is not negative.
        if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(highest))
            Fail(what + " " + value.dump() + " is out of range");
        const int64_t number = value.get<int64_t>();
        if (number < lowest || number > highest) Fail(what + " " + value.dump() + " is out of range");
        return number;
    }
    [[noreturn]] static void Fail(const std::string& why) { throw std::runtime_error(why); }
};

// In the upgrade table's order, every kind once.
std::vector<ParkState::UpgradeLevel> ReadLevels(Reader& r, const json& levels) {
    if (!levels.is_object()) Reader::Fail("park.levels is not an object");
    std::vector<ParkState::UpgradeLevel> read;
    // Walking the table instead of the document gives the levels table order and makes a missing
    // kind fail.
    for (const Upgrade& upgrade : UpgradeTable::Kinds()) {
        const std::string kind(upgrade.name);
        const json& level = r.Member(levels, kind.c_str(), "park.levels");
        read.push_back(
            {kind, static_cast<int>(r.Whole(level, kind + " level", 0, std::numeric_limits<int>::max()))});
    }
    // The first pass never sees surplus keys, so a second one looks for them.
    for (auto it = levels.begin(); it != levels.end(); ++it) {
        const std::string& kind = it.key();
        if (std::none_of(read.begin(), read.end(), [&kind](const auto& known) { return known.kind == kind; }))
            Reader::Fail("park.levels has an unknown upgrade \"" + kind + "\"");
    }
    return read;
}

ParkState ReadPark(Reader& r, const json& park) {
    constexpr int64_t MaxInt = std::numeric_limits<int>::max();
    ParkState state;
    state.money = r.Whole(r.Member(park, "money", "park"), "money", 0, std::numeric_limits<int64_t>::max());
    state.levels = ReadLevels(r, r.Member(park, "levels", "park"));
    const json& gondolas = r.Member(park, "gondolas", "park");
    if (!gondolas.is_array()) Reader::Fail("park.gondolas is not a list");
    for (const json& color : gondolas) {
        if (!color.is_array() || color.size() != 4) Reader::Fail("a gondola's colour is not four numbers");
        glm::vec4 c;
        for (int i = 0; i < 4; ++i)
            c[i] = static_cast<float>(r.Number(color[i], "a gondola's colour", 0.0, 1.0));
        state.gondolas.push_back({c});
    }
    state.activeField =
        static_cast<int>(r.Whole(r.Member(park, "activeField", "park"), "activeField", 0, MaxInt));
    state.playedSeconds = r.Number(r.Member(park, "playedSeconds", "park"), "playedSeconds", 0.0,
                                   ParkSaveDocument::MaxPlayedSeconds);
    const json& cleared = r.Member(park, "clearedAt", "park");
    // Null means not complete yet, while an absent member fails. playedSeconds must be read first,
    // as it is the upper limit: with 900 played, 901 is refused.
    if (!cleared.is_null()) state.clearedAt = r.Number(cleared, "clearedAt", 0.0, state.playedSeconds);
    return state;
}

// A figure outside what Read takes at the nearest end of its range; one that is no number at all
// at `fallback`.
double Within(double value, double lowest, double highest, double fallback) {
    // Infinities take the fallback too. NaN must be kept from std::clamp, which relies on ordered
    // values.
    return std::isfinite(value) ? std::clamp(value, lowest, highest) : fallback;
}

SavedPark WithinReadRanges(SavedPark saved) {
    ParkState& park = saved.park;
    // Clamped before clearedAt, whose limit it is: played 3e10 and cleared 2e10 both become 1e10.
    park.playedSeconds = Within(park.playedSeconds, 0.0, ParkSaveDocument::MaxPlayedSeconds, 0.0);
    if (park.clearedAt) park.clearedAt = Within(*park.clearedAt, 0.0, park.playedSeconds, park.playedSeconds);
    saved.savedAt =
        Within(saved.savedAt, -ParkSaveDocument::MaxSavedAtSeconds, ParkSaveDocument::MaxSavedAtSeconds, 0.0);
    saved.steadyIncome = Within(saved.steadyIncome, 0.0, ParkSaveDocument::MaxSteadyIncome, 0.0);
    return saved;
}
}  // namespace

std::string ParkSaveDocument::Write(const SavedPark& played) {
    // The JSON library writes NaN and infinity as null, which Read would refuse or, in clearedAt,
    // take for a park not complete yet.
    const SavedPark saved = WithinReadRanges(played);
    const ParkState& park = saved.park;
    json levels = json::object();
    for (const ParkState::UpgradeLevel& level : park.levels) levels[level.kind] = level.level;
    // An explicit array keeps an empty list at []; a default json value would be written as null,
    // which ReadPark refuses.
    json gondolas = json::array();
    for (const ParkState::GondolaState& gondola : park.gondolas) gondolas.push_back(Color(gondola.color));
    // A brace list made up of pairs that start with a string becomes a JSON object, so each entry
    // here is a member.
    const json document = {
        {"document", Kind},
        {"format", Format},
        {"version", FERRIS_PARK_VERSION},
        {"savedAt", saved.savedAt},
        {"park",
         {{"money", park.money},
          {"levels", levels},
          {"gondolas", gondolas},
          {"activeField", park.activeField},
          {"playedSeconds", park.playedSeconds},
          {"clearedAt", park.clearedAt ? json(*park.clearedAt) : json(nullptr)}}},
        {"steadyIncome", saved.steadyIncome},
        {"uncollected", saved.uncollected},
    };
    return document.dump(2) + "\n";
}

engine::Result<SavedPark> ParkSaveDocument::Read(const std::string& text) {
    if (text.empty()) return engine::Status::Fail("empty");
    // Measured on the raw text, so deeply nested input is turned away before the parser builds a
    // tree from it.
    if (engine::JsonTextDepth(text, MaxDepth) > MaxDepth)
        return engine::Status::Fail("nested too deep to be a save");
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) return engine::Status::Fail("not JSON (cut short or garbage)");
    // contains has to come before the index, since operator[] on a const json needs an existing
    // key.
    if (!document.is_object() || !document.contains("document") || document["document"] != Kind)
        return engine::Status::Fail("not a saved park");
    try {
        Reader r;
        const int64_t format =
            r.Whole(r.Member(document, "format", ""), "format", 1, std::numeric_limits<int>::max());
        // Checked ahead of the other members, so a newer format is reported as such and not as a
        // missing or odd member.
        if (format > Format)
            return engine::Status::Fail("format " + std::to_string(format) +
                                        " is from a newer version of the game");
        SavedPark saved;
        saved.savedAt = r.Number(r.Member(document, "savedAt", ""), "savedAt",
                                 -ParkSaveDocument::MaxSavedAtSeconds, ParkSaveDocument::MaxSavedAtSeconds);
        saved.park = ReadPark(r, r.Member(document, "park", ""));
        saved.steadyIncome = r.Number(r.Member(document, "steadyIncome", ""), "steadyIncome", 0.0,
                                      ParkSaveDocument::MaxSteadyIncome);
        saved.uncollected = r.Whole(r.Member(document, "uncollected", ""), "uncollected", 0,
                                    std::numeric_limits<int64_t>::max());
        return saved;
    } catch (const std::exception& error) {
        return engine::Status::Fail(error.what());
    }
}
