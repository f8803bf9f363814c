/*
 * Plays the main scene without a window through the real program and checks the report and the
 * trace it writes. One run is made for the whole fixture and only read by its tests; the
 * repeatability test plays a second one to compare with it. The trace serves as an independent
 * ledger: replaying its payouts and purchases from the starting money must lead to the totals in
 * the report. A separate case covers a report path that cannot be written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestTempDir.h"

namespace {
using nlohmann::json;

// What one run left behind. The report stays null if no file was written, and the trace holds one
// value for each line of its file, in file order.
struct PlayedRun {
    ProgramResult result;
    json report;
    std::vector<json> trace;
};

// Two minutes of the main scene with the greedy bot, reported and traced into the test's folder.
PlayedRun PlayMainScene(const std::string& name) {
    const std::string report = TestTempDir() + "/" + name + ".report.json";
    const std::string trace = TestTempDir() + "/" + name + ".trace.jsonl";
    // Files left by an earlier execution are removed first, or a run that wrote nothing would be
    // judged by old results.
    std::filesystem::remove(report);
    std::filesystem::remove(trace);
    PlayedRun run;
    run.result =
        RunFerrisPark({"--headless", "--scene", FERRIS_ASSET_DIR "/scenes/Main.scene.json", "--seconds",
                       "120", "--bot", "greedy", "--seed", "3", "--report", report, "--trace", trace});
    std::ifstream reportFile(report);
    // With exceptions turned off, malformed text gives a discarded value instead of a throw. It is
    // not an object, so SetUp rejects it.
    if (reportFile) run.report = json::parse(reportFile, nullptr, false);
    std::ifstream traceFile(trace);
    // A malformed line is kept as a discarded value rather than dropped, so the ledger test stops
    // at it.
    for (std::string line; std::getline(traceFile, line);)
        run.trace.push_back(json::parse(line, nullptr, false));
    return run;
}

// Gives the names as a set, so comparisons ignore their order in the file. The argument has to be
// an object, since key() throws for array elements.
std::set<std::string> Keys(const json& object) {
    std::set<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.insert(it.key());
    return keys;
}

int LineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

// One run shared by the tests that only read it: two minutes of play take about a second.
class HeadlessRun : public testing::Test {
protected:
    // Runs once before the first test of the fixture, so the result has to live in a static
    // member: each test gets a fixture object of its own.
    static void SetUpTestSuite() { first = std::make_unique<PlayedRun>(PlayMainScene("first")); }
    static void TearDownTestSuite() { first.reset(); }
    // A fatal failure here skips the test's body, so the tests may rely on a parsed report and on
    // a trace with at least one entry.
    void SetUp() override {
        ASSERT_EQ(first->result.exitCode, 0) << first->result.err;
        ASSERT_TRUE(first->report.is_object());
        ASSERT_FALSE(first->trace.empty());
    }
    static inline std::unique_ptr<PlayedRun> first;
};
}  // namespace

TEST_F(HeadlessRun, EndsNormallyAndSilently) {
    EXPECT_EQ(first->result.err, "");
    EXPECT_EQ(first->result.out, "");
}

TEST_F(HeadlessRun, ReportHasExactlyTheDesignedFields) {
    const json& report = first->report;
    const std::set<std::string> fields = {
        "seconds",       "frames",           "money",          "addLevel",     "mergeLevel",  "expandLevel",
        "gondolas",      "arrivals",         "ridersBoarded",  "ridersExited", "income",      "purchases",
        "objectsAlive",  "peakObjectsAlive", "maxGondolaTilt", "wallSeconds",  "frameMs",     "restarts",
        "gameStartedAt", "clearedAt",        "startMoney",     "restoredFrom", "awayEarnings"};
    // Equality of the sets fails for an added field as well as for a missing one, so a change to
    // the report's fields has to be made here too.
    EXPECT_EQ(Keys(report), fields);
    EXPECT_EQ(Keys(report["frameMs"]), (std::set<std::string>{"median", "p99"}));
    ASSERT_TRUE(report["purchases"].is_array());
    EXPECT_FALSE(report["purchases"].empty()) << "the greedy bot bought something in two minutes";
    for (const json& purchase : report["purchases"]) {
        EXPECT_EQ(Keys(purchase), (std::set<std::string>{"t", "kind", "price"}));
        const std::string kind = purchase.value("kind", "");
        EXPECT_TRUE(kind == "add" || kind == "merge" || kind == "expand") << kind;
    }
    // 120 seconds at 60 frames each make 7200.
    EXPECT_EQ(report["frames"], 7200) << "60 frames per game second";
    // The clock counts whole ticks: seconds are frames times the frame step, with no float drift.
    EXPECT_NEAR(report["seconds"].get<double>(), 120.0, 1e-9);
    EXPECT_NEAR(report["seconds"].get<double>(), report["frames"].get<double>() / 60.0, 1e-9);
}

TEST_F(HeadlessRun, SameSeedGivesTheSameReportApartFromWallClockFigures) {
    PlayedRun second = PlayMainScene("second");
    ASSERT_EQ(second.result.exitCode, 0) << second.result.err;
    json a = first->report, b = second.report;
    // These two measure real time, which differs from run to run even when the play is identical.
    // Everything else has to match exactly, including each trace entry.
    for (const char* wallClock : {"wallSeconds", "frameMs"}) {
        a.erase(wallClock);
        b.erase(wallClock);
    }
    EXPECT_EQ(a, b);
    EXPECT_EQ(first->trace, second.trace);
}

TEST_F(HeadlessRun, TraceLedgerBalancesToTheReportedMoneyAndNeverGoesNegative) {
    const std::vector<json>& trace = first->trace;
    ASSERT_EQ(trace[0].value("event", ""), "start");
    // The balance starts from the first entry, whose own money therefore matches trivially; the
    // later entries are the real check.
    int64_t money = trace[0]["money"].get<int64_t>();
    int64_t payouts = 0;
    std::vector<json> purchases;
    for (const json& event : trace) {
        // Must come before value(), which throws on anything but an object.
        ASSERT_TRUE(event.is_object());
        const std::string kind = event.value("event", "");
        // The amount is applied before the comparison below, so the money in an entry is the
        // balance after it: a purchase at 250 out of 300 has to show 50.
        if (kind == "payout") {
            money += event["amount"].get<int64_t>();
            payouts += event["amount"].get<int64_t>();
        } else if (kind == "purchase") {
            money -= event["price"].get<int64_t>();
            purchases.push_back(event);
        }
        // Entries without a balance are passed over, but their payouts and prices still count
        // towards the next one that has it.
        if (event.contains("money")) {
            EXPECT_EQ(event["money"].get<int64_t>(), money) << event.dump();
            EXPECT_GE(event["money"].get<int64_t>(), 0) << event.dump();
        }
    }
    const json& report = first->report;
    EXPECT_EQ(money, report["money"].get<int64_t>());
    EXPECT_EQ(payouts, report["income"].get<int64_t>());
    EXPECT_GT(payouts, 0);
    // Fatal, because the loop below indexes both lists by the same position.
    ASSERT_EQ(purchases.size(), report["purchases"].size());
    for (size_t i = 0; i < purchases.size(); ++i) {
        SCOPED_TRACE(i);
        const json& reported = report["purchases"][i];
        EXPECT_EQ(purchases[i]["kind"], reported["kind"]);
        EXPECT_EQ(purchases[i]["price"], reported["price"]);
        // Times are floating-point, so they get a small tolerance, while kinds and prices must be
        // equal.
        EXPECT_NEAR(purchases[i]["t"].get<double>(), reported["t"].get<double>(), 1e-6);
    }
}

// Has a suite name of its own because GoogleTest does not allow TEST and TEST_F in one suite; it
// also does without the shared run.
TEST(HeadlessRunErrors, UnwritableReportPathStopsBeforeTheRunWithOneLine) {
    const std::string trace = TestTempDir() + "/unwritable-report.trace.jsonl";
    // An old trace would make the last check fail although this run wrote none.
    std::filesystem::remove(trace);
    ProgramResult result = RunFerrisPark({"--headless", "--scene", FERRIS_ASSET_DIR "/scenes/Main.scene.json",
                                          "--seconds", "120", "--bot", "greedy", "--report",
                                          "/no/such/folder/report.json", "--trace", trace});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(LineCount(result.err), 1) << result.err;
    EXPECT_NE(result.err.find("/no/such/folder/report.json"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(std::filesystem::exists(trace)) << "nothing was played or traced";
}
