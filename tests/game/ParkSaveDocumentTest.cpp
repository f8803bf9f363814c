/*
 * Checks the text form of a saved park: it reads back unchanged, out-of-range figures are brought
 * to the ends of their ranges when written, and damaged or impossible documents are refused with a
 * reason. The tests start from one valid sample and change a copy of it, either as a SavedPark
 * before writing or as JSON before reading. Read gives a result that holds the park or the error
 * text, so a test checks for success before it uses the park.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "game/ParkSaveDocument.h"

namespace {
// The sample has to be valid as a whole, because the tests below break one thing at a time. Its
// clear time, about 1200.33, lies within the played 1234.57 seconds, and its four gondolas agree
// with the levels: 1 + 5 - 2 * 1 = 4.
SavedPark ASavedPark() {
    SavedPark saved;
    saved.park.money = 2090;
    saved.park.levels = {{"add", 5}, {"merge", 1}, {"expand", 2}};
    // Colours as the hue gradation makes them: floats no decimal writes exactly.
    for (int i = 0; i < 4; ++i)
        saved.park.gondolas.push_back({glm::vec4(1.0f, 0.435294122f + 0.1f * i / 3.0f, 0.568627477f, 1.0f)});
    saved.park.activeField = 2;
    saved.park.playedSeconds = 1234.5666666666666;
    saved.park.clearedAt = 1200.0 + 1.0 / 3.0;
    saved.savedAt = 1767225600.125;
    saved.steadyIncome = 168.8888867696126;
    saved.uncollected = 4000;
    return saved;
}

nlohmann::json Document() {
    return nlohmann::json::parse(ParkSaveDocument::Write(ASavedPark()));
}
}  // namespace

TEST(ParkSaveDocument, WhatIsWrittenReadsBackTheSameToTheLastBit) {
    const SavedPark saved = ASavedPark();
    const engine::Result<SavedPark> read = ParkSaveDocument::Read(ParkSaveDocument::Write(saved));
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(*read, saved);
    SavedPark fresh = saved;
    // A park not yet cleared must come back with no clear time, not with a zero.
    fresh.park.clearedAt.reset();
    EXPECT_EQ(ParkSaveDocument::Read(ParkSaveDocument::Write(fresh)).Value(), fresh);
}

// A park restored near the end of a range plays on past it; its next save must still read, or the
// next launch would set the park aside.
TEST(ParkSaveDocument, FiguresPastTheRangesASaveIsReadInAreWrittenAtTheirEndsSoTheSaveStillReads) {
    static constexpr double Played = ParkSaveDocument::MaxPlayedSeconds;
    // JSON has no way to write NaN, and NaN compares false with any bound, so limiting it to a
    // range needs a case of its own. It is expected to be written as 0.
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        // Both functions edit a copy of the same sample: one makes the park to write, the other
        // the park that should be read back. Fields that neither touches must come through
        // unchanged.
        std::function<void(SavedPark&)> past;
        std::function<void(SavedPark&)> written;
    };
    const Case cases[] = {
        {"played past the centuries", [](SavedPark& s) { s.park.playedSeconds = Played + 0.95; },
         [](SavedPark& s) { s.park.playedSeconds = Played; }},
        {"cleared after them too",
         [](SavedPark& s) {
             // Both times lie past the maximum and both come down to it, so the clear time still
             // does not exceed the played time and the save stays readable.
             s.park.playedSeconds = Played + 20.0;
             s.park.clearedAt = Played + 10.0;
         },
         [](SavedPark& s) {
             s.park.playedSeconds = Played;
             s.park.clearedAt = Played;
         }},
        {"saved past the clock's range", [](SavedPark& s) { s.savedAt = 1e12 + 3600.0; },
         [](SavedPark& s) { s.savedAt = ParkSaveDocument::MaxSavedAtSeconds; }},
        {"saved before it", [](SavedPark& s) { s.savedAt = -2e12; },
         [](SavedPark& s) { s.savedAt = -ParkSaveDocument::MaxSavedAtSeconds; }},
        {"an income past the top", [](SavedPark& s) { s.steadyIncome = 1e16; },
         [](SavedPark& s) { s.steadyIncome = ParkSaveDocument::MaxSteadyIncome; }},
        {"an income that is no number", [NaN](SavedPark& s) { s.steadyIncome = NaN; },
         [](SavedPark& s) { s.steadyIncome = 0.0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavedPark past = ASavedPark(), expected = ASavedPark();
        c.past(past);
        c.written(expected);
        const engine::Result<SavedPark> read = ParkSaveDocument::Read(ParkSaveDocument::Write(past));
        ASSERT_TRUE(read) << read.Error();
        EXPECT_EQ(*read, expected);
    }
}

TEST(ParkSaveDocument, TheDocumentSaysWhatItIsItsFormatTheVersionAndWhenItWasSaved) {
    const nlohmann::json document = Document();
    EXPECT_EQ(document["document"], "Ferris Park saved park");
    EXPECT_EQ(document["format"], ParkSaveDocument::Format);
    EXPECT_TRUE(document["version"].is_string());
    // The fraction .125 is exact in binary, so comparing with == is sound here.
    EXPECT_EQ(document["savedAt"], 1767225600.125);
    EXPECT_EQ(document["park"]["levels"], (nlohmann::json{{"add", 5}, {"merge", 1}, {"expand", 2}}));
}

TEST(ParkSaveDocument, EveryDocumentThatIsNoSaveOrHoldsAnImpossibleValueIsRefusedSayingWhy) {
    using Edit = std::function<void(nlohmann::json&)>;
    const std::string whole = ParkSaveDocument::Write(ASavedPark());
    // The texts fail at different stages: some do not parse, others are good JSON of the wrong
    // kind. The 50 nested brackets are valid JSON as well, yet the answer names the depth and not
    // the kind, so the depth is judged first.
    const std::pair<std::string, std::string> texts[] = {
        {"", "empty"},
        {whole.substr(0, whole.size() / 2), "not JSON (cut short or garbage)"},
        {"\x7f"
         "ELF\x01\x02 garbage",
         "not JSON (cut short or garbage)"},
        {"[1, 2, 3]", "not a saved park"},
        {R"({"objects": [{"id": 1, "name": "Camera"}]})", "not a saved park"},
        {std::string(50, '[') + std::string(50, ']'), "nested too deep to be a save"},
    };
    for (const auto& [text, why] : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_EQ(ParkSaveDocument::Read(text).Error(), why);
    }
    // Each edit spoils one value and leaves the rest valid, so the reason can only come from that
    // value. 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit integer, where a
    // plain conversion would turn it into -1; the message must still show the full number. A clear
    // time of 99999 is refused because only about 1234.57 seconds were played.
    const std::pair<Edit, std::string> edits[] = {
        {[](auto& d) { d["format"] = 2; }, "format 2 is from a newer version of the game"},
        {[](auto& d) { d["format"] = 0; }, "format 0 is out of range"},
        {[](auto& d) { d["format"] = "1"; }, "format is not a whole number"},
        {[](auto& d) { d.erase("savedAt"); }, "savedAt is missing"},
        {[](auto& d) { d["park"]["money"] = -150; }, "money -150 is out of range"},
        {[](auto& d) { d["park"]["money"] = 1.5; }, "money is not a whole number"},
        {[](auto& d) { d["park"]["money"] = 18446744073709551615u; },
         "money 18446744073709551615 is out of range"},
        {[](auto& d) { d["park"]["levels"]["add"] = -1; }, "add level -1 is out of range"},
        {[](auto& d) { d["park"]["levels"].erase("merge"); }, "park.levels.merge is missing"},
        {[](auto& d) { d["park"]["levels"]["paint"] = 1; }, "park.levels has an unknown upgrade \"paint\""},
        {[](auto& d) {
             d["park"]["gondolas"][0] = {1, 0, 0};
         },
         "a gondola's colour is not four numbers"},
        {[](auto& d) { d["park"]["gondolas"][1][2] = 1.5; }, "a gondola's colour 1.5 is out of range"},
        {[](auto& d) { d["park"]["gondolas"] = "many"; }, "park.gondolas is not a list"},
        {[](auto& d) { d["park"]["playedSeconds"] = -1; }, "playedSeconds -1 is out of range"},
        {[](auto& d) { d["park"]["clearedAt"] = 99999; }, "clearedAt 99999 is out of range"},
        {[](auto& d) { d["steadyIncome"] = -3; }, "steadyIncome -3 is out of range"},
        {[](auto& d) { d["uncollected"] = -1; }, "uncollected -1 is out of range"},
        {[](auto& d) { d["park"] = 7; }, "park is not an object"},
    };
    for (const auto& [edit, why] : edits) {
        SCOPED_TRACE(why);
        // A new document for each edit keeps one case's damage out of the next.
        nlohmann::json document = Document();
        edit(document);
        EXPECT_EQ(ParkSaveDocument::Read(document.dump()).Error(), why);
    }
}
