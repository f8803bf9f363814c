/*
 * Plays the whole program into a folder of each test's own and checks the report, trace, messages
 * and save it leaves. PlayedSave() makes a park worth keeping with a 150-second run; the tests
 * then write its text back, whole or edited, before further runs, because a run saves over the
 * file it started from. Expected earnings and money are worked out from the save's and report's
 * own fields, so they follow the game's balance. Two tests leave --save out and work with
 * park.json in a player's data folder inside the test's folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/FileContents.h"
#include "support/RunProgram.h"
#include "support/TestTempDir.h"

namespace {
using nlohmann::json;
namespace fs = std::filesystem;

// Counts line ends, not lines: "a\nb" gives 1, so a message must end its line to be counted.
int LineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

// The program played headless into saves of the test's own folder.
class ParkSaveRun : public testing::Test {
protected:
    ParkSaveRun() {
        dir = TestTempDir() + "/park-save-" + testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Only the path is set: no file exists yet, so the first run starts a new park.
        save = dir + "/park.json";
    }

    // A greedy run of `seconds` with --save; the report read back.
    ProgramResult Play(const std::vector<std::string>& extra, const std::string& seconds = "1") {
        // The fixed seed and the greedy bot make two runs from the same save comparable.
        std::vector<std::string> arguments = {"--headless", "--seconds", seconds,  "--seed",
                                              "1",          "--bot",     "greedy", "--save",
                                              save,         "--report",  Report()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        // Without this, a run that wrote no report would be judged by the report of the run
        // before.
        fs::remove(Report());
        // The data folder points into the test's folder as well, which keeps the real player's
        // files out of reach.
        return RunFerrisPark(arguments, {{"FERRIS_PARK_DATA", dir + "/data"}});
    }
    std::string Report() const { return dir + "/report.json"; }
    json ReportRead() const { return json::parse(FileContents(Report()), nullptr, false); }
    json SaveRead() const { return json::parse(FileContents(save), nullptr, false); }
    // A save of a park played for a while: field 1, several gondolas.
    json PlayedSave() {
        // EXPECT rather than ASSERT: a failed ASSERT returns without a value, which a function
        // returning json does not allow.
        EXPECT_EQ(Play({}, "150").exitCode, 0);
        return SaveRead();
    }

    std::string dir, save;
};
}  // namespace

TEST_F(ParkSaveRun, AHeadlessRunFromASaveGoesOnFromItAndTwoSuchRunsTraceAlike) {
    const json saved = PlayedSave();
    ASSERT_EQ(saved["park"]["activeField"], 1);
    const std::string kept = FileContents(save);
    std::vector<std::string> traces;
    for (int run = 0; run < 2; ++run) {
        // The run before has saved over the file, and the traces can only match if both runs start
        // from the same bytes.
        std::ofstream(save) << kept;
        const std::string trace = dir + "/trace" + std::to_string(run) + ".jsonl";
        const ProgramResult result = Play({"--trace", trace}, "20");
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        traces.push_back(FileContents(trace));
        const json report = ReportRead();
        EXPECT_EQ(report["restoredFrom"], saved["park"]["playedSeconds"]);
        EXPECT_EQ(report["startMoney"], saved["park"]["money"]);
        EXPECT_EQ(report["awayEarnings"], 0) << "no time away without --now";
        int64_t spent = 0;
        for (const json& purchase : report["purchases"]) spent += purchase["price"].get<int64_t>();
        // The money has to balance: starting with 300, earning 500 and spending 600 must leave
        // 200.
        EXPECT_EQ(report["startMoney"].get<int64_t>() + report["income"].get<int64_t>() - spent,
                  report["money"]);
        // The played time goes on from the save's instead of starting at zero; the tolerance is
        // two frames.
        EXPECT_NEAR(SaveRead()["park"]["playedSeconds"].get<double>(),
                    saved["park"]["playedSeconds"].get<double>() + 20.0, 1.0 / 30.0);
    }
    EXPECT_EQ(traces[0], traces[1]);
    // Equal traces alone would also fit two runs that each started a new park.
    EXPECT_NE(traces[0].find("\"event\":\"restore\""), std::string::npos);
}

TEST_F(ParkSaveRun, NewGameStartsANewParkAndSavesItOverTheKeptOne) {
    PlayedSave();
    ASSERT_EQ(Play({"--new-game"}).exitCode, 0);
    EXPECT_EQ(ReportRead()["restoredFrom"], nullptr);
    EXPECT_EQ(ReportRead()["startMoney"], 300);
    // This run lasts 1 s, so less than 1.5 s played cannot be the park of 150 s carried on.
    EXPECT_LT(SaveRead()["park"]["playedSeconds"].get<double>(), 1.5);
    EXPECT_EQ(SaveRead()["park"]["activeField"], 0);
}

TEST_F(ParkSaveRun, AHeadlessRunWithoutSaveNeverTouchesThePlayersPark) {
    const std::string data = dir + "/data";
    fs::create_directories(data);
    // The text is not JSON, so a run that tried to load it would give itself away by a message or
    // a .corrupt copy; both are checked below.
    std::ofstream(data + "/park.json") << "the player's own";
    const ProgramResult result =
        RunFerrisPark({"--headless", "--seconds", "2", "--bot", "greedy"}, {{"FERRIS_PARK_DATA", data}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(FileContents(data + "/park.json"), "the player's own");
    EXPECT_FALSE(fs::exists(data + "/park.json.corrupt"));
}

TEST_F(ParkSaveRun, AWindowKeepsThePlayersParkInTheDataFolderAndBringsItBack) {
    const std::string data = dir + "/data";
    // This environment is one string of assignments, so a space has to part the display's
    // variables from the data folder.
    const std::string environment = std::string(DisplayEnvironment) + " FERRIS_PARK_DATA=" + data;
    ProgramResult first = RunFerrisPark({"--seconds", "3", "--report", Report()}, environment);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const json saved = json::parse(FileContents(data + "/park.json"), nullptr, false);
    ASSERT_TRUE(saved.is_object()) << "the window saved the park in the player's folder";
    // The second window writes its report over the first one's, so what is read below belongs to
    // the restored run.
    ProgramResult second = RunFerrisPark({"--seconds", "1", "--report", Report()}, environment);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(ReportRead()["restoredFrom"], saved["park"]["playedSeconds"]);
}

TEST_F(ParkSaveRun, TheEarningsWhileAwayFollowTheTimeAwayClampedToTheCap) {
    const json saved = PlayedSave();
    const std::string kept = FileContents(save);
    const double savedAt = saved["savedAt"].get<double>();
    const double income = saved["steadyIncome"].get<double>();
    // The earnings are offered in the restored game's first frame.
    const double firstFrame = 1.0 / 60.0;
    // `away` is added to the save's own time to make --now, `counted` is the number of seconds
    // that should pay, and `said` is the end of the expected warning, or null for none.
    struct Case {
        const char* what;
        double away;
        double counted;
        const char* said;
    };
    // The hour includes the first frame, since the offer is made only then. At the cap that frame
    // is cut off, and 59 s stays too short even with it.
    const Case cases[] = {
        {"no time", 0.0, 0.0, nullptr},
        {"59 s", 59.0, 0.0, nullptr},
        {"an hour", 3600.0, 3600.0 + firstFrame, nullptr},
        {"three hours: the cap", 3 * 3600.0, 7200.0, nullptr},
        {"the clock set back", -3600.0, 0.0, "s behind the save's; nothing is earned while away"},
        {"ten years later: the cap", 3652.5 * 86400.0, 7200.0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each run collects its offer and saves, so every case needs the kept save put back first.
        std::ofstream(save) << kept;
        char now[64];
        // Six decimals carry the fraction of a second in savedAt over to the command line.
        std::snprintf(now, sizeof now, "%.6f", savedAt + c.away);
        const ProgramResult result = Play({"--now", now});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const json report = ReportRead();
        // At a steady income of 10 a second, three hours away count as 7200 s and pay 36000; the
        // hour pays floor(18000.08), which is 18000.
        EXPECT_EQ(report["awayEarnings"].get<int64_t>(),
                  static_cast<int64_t>(std::floor(c.counted * income * 0.5)));
        if (c.said) {
            EXPECT_EQ(LineCount(result.err), 1) << result.err;
            // The 3600 is fixed in the text because the only case with a message sets the clock
            // back by that many seconds.
            EXPECT_NE(result.err.find(save + ": the clock is 3600 " + c.said), std::string::npos)
                << result.err;
        } else {
            EXPECT_EQ(result.err, "");
        }
        EXPECT_EQ(SaveRead()["uncollected"], 0) << "collected, and saved at once";
    }
}

TEST_F(ParkSaveRun, ABadSaveStartsANewParkInOneLineAndIsKeptBesideUnderANameOfItsOwn) {
    json valid = PlayedSave();
    const std::string whole = valid.dump(2);
    const std::string elsewhere = dir + "/elsewhere.json";
    std::ofstream(elsewhere) << whole;
    // Each edit works on a copy of the valid save, so the cases do not add up and each file has
    // just its own fault.
    auto edited = [&](const std::function<void(json&)>& edit) {
        json document = valid;
        edit(document);
        return document.dump(2);
    };
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string why;
        bool keptAsItWas;  // a file whose bytes the copy keeps
    };
    auto file = [&](std::string text) {
        // The text is captured by value, because the returned function runs long after this call's
        // parameter is gone.
        return [this, text] { std::ofstream(save, std::ios::binary) << text; };
    };
    const Case cases[] = {
        {"truncated", file(whole.substr(0, whole.size() / 2)), "not JSON (cut short or garbage)", true},
        {"garbage",
         file("\x7f"
              "ELF\x02\x01 garbage\xff"),
         "not JSON (cut short or garbage)", true},
        {"a format from the future", file(edited([](json& d) { d["format"] = 99; })),
         "format 99 is from a newer version of the game", true},
        {"a foreign document", file(FileContents(FERRIS_ASSET_DIR "/scenes/Stress.scene.json")),
         "not a saved park", true},
        {"negative money", file(edited([](json& d) { d["park"]["money"] = -5; })), "money -5 is out of range",
         true},
        {"levels past the maximum", file(edited([](json& d) {
             // Both numbers move together, so the level and the active field still agree and the
             // complaint is about the range.
             d["park"]["levels"]["expand"] = 5;
             d["park"]["activeField"] = 5;
         })),
         "expand level 5 is past the last field (2)", true},
        {"gondolas that disagree with the levels",
         file(edited([](json& d) { d["park"]["gondolas"].erase(0); })),
         "gondolas where the add and merge levels make", true},
        {"a 100 MB file",
         [&] {
             std::ofstream(save) << whole;
             // truncate() lengthens the file here to 100 * 2^20 = 104857600 bytes; what is added
             // reads as zeros. off_t{100} makes the shift happen in off_t.
             ASSERT_EQ(truncate(save.c_str(), off_t{100} << 20), 0);
         },
         "larger than the 1 MB a save may hold", false},
        {"a symbolic link", [&] { fs::create_symlink(elsewhere, save); },
         "a symbolic link, not a regular file", false},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(save.c_str(), 0600), 0); }, "a FIFO, not a regular file", false},
        {"a folder", [&] { fs::create_directory(save); }, "a folder, not a regular file", false},
    };
    int copies = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before left its new park here, and making a link, a FIFO or a folder fails on a
        // path that exists. For a link, only the link itself is removed.
        fs::remove(save);
        c.make();
        // Read before the run, which moves the file aside. For the other kinds nothing is read: a
        // FIFO would keep the test waiting for a writer.
        const std::string bytes = c.keptAsItWas ? FileContents(save) : "";
        const ProgramResult result = Play({});
        // A program that simply opened the FIFO to read it would wait for a writer and be stopped
        // by the time limit.
        EXPECT_FALSE(result.timedOut);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // The names must not collide, as earlier copies stay in the folder: park.json.corrupt,
        // then park.json.corrupt.2, then park.json.corrupt.3.
        const std::string copy = save + ".corrupt" + (copies == 0 ? "" : "." + std::to_string(copies + 1));
        ++copies;
        EXPECT_EQ(LineCount(result.err), 1) << result.err;
        // rfind from position 0 matches only at the start, so nothing may come before the
        // program's name.
        EXPECT_EQ(result.err.rfind("ferris-park: " + save + ": the saved park is damaged (", 0), 0u)
            << result.err;
        EXPECT_NE(result.err.find(c.why), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("kept as " + copy + ", a new park starts"), std::string::npos)
            << result.err;
        // symlink_status looks at the entry itself, so the moved link counts as a link and is not
        // followed to its target.
        EXPECT_TRUE(fs::exists(fs::symlink_status(copy))) << copy;
        if (c.keptAsItWas) {
            EXPECT_EQ(FileContents(copy), bytes);
        }
        EXPECT_EQ(ReportRead()["restoredFrom"], nullptr);
        EXPECT_EQ(ReportRead()["startMoney"], 300);
        EXPECT_TRUE(SaveRead().is_object()) << "the new park is saved in its place";
    }
    // Moving the link aside and saving the new park must not write through it into the file it
    // points to.
    EXPECT_EQ(FileContents(elsewhere), whole) << "the link's target is left alone";
}
