// The balance simulator as its user runs it: a short run writes its series, purchases, chart and
// report, and the shipped content gives the first purchase within the first minute of play; bad
// options are refused with a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_game.h"

namespace {

constexpr std::chrono::milliseconds kDeadline{60000};

TEST(BalanceSimulator, AShortRunWritesItsFilesAndTheFirstPurchaseComesWithinAMinute) {
    e2e::TempDir dir;
    const std::filesystem::path out = dir.path / "out";
    e2e::Process sim({STICKGUARD_SIM_BINARY, "--days", "1", "--session-minutes", "3", "--out", out.string()},
                     dir.path);
    const e2e::Run run = sim.Wait(kDeadline);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::string series = e2e::ReadFile(out / "series.csv");
    EXPECT_EQ(series.rfind("play_seconds,day,money,idle_gain,click_gain,level,purchases", 0), 0u) << series;
    // Three sessions of three minutes, a row every 30 s: at least 18 rows after the header.
    EXPECT_GE(std::count(series.begin(), series.end(), '\n'), 19);
    const std::string purchases = e2e::ReadFile(out / "purchases.csv");
    EXPECT_NE(purchases.find("\n"), std::string::npos);
    EXPECT_NE(purchases.find(",throw weapons,0,1,"), std::string::npos) << purchases;
    EXPECT_EQ(e2e::ReadFile(out / "balance.svg").rfind("<svg", 0), 0u);

    const std::string report = e2e::ReadFile(out / "report.txt");
    const std::string prefix = "first purchase: after ";
    const size_t at = report.find(prefix);
    ASSERT_NE(at, std::string::npos) << report;
    EXPECT_LT(std::stod(report.substr(at + prefix.size())), 60.0) << report;
}

// A finished training run is announced on the menu by a modal notice; the player closes it and plays
// on, so the first session's level keeps rising after its first run has ended.
TEST(BalanceSimulator, ThePlayerPlaysOnAfterATrainingRunIsAnnounced) {
    e2e::TempDir dir;
    const std::filesystem::path out = dir.path / "out";
    e2e::Process sim({STICKGUARD_SIM_BINARY, "--days", "1", "--out", out.string()}, dir.path);
    const e2e::Run run = sim.Wait(kDeadline);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // play_seconds,day,money,idle_gain,click_gain,level,purchases,trainings
    std::istringstream series(e2e::ReadFile(out / "series.csv"));
    std::string line;
    std::getline(series, line);
    int levelAtTheFirstRun = -1;
    double firstRunAt = 0.0;
    int lastLevelOfTheSession = -1;
    while (std::getline(series, line)) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
        ASSERT_EQ(cells.size(), 8u) << line;
        const double seconds = std::stod(cells[0]);
        if (seconds >= 600.0) break;  // the first session is ten minutes of play
        const int level = std::stoi(cells[5]);
        if (levelAtTheFirstRun < 0 && std::stoi(cells[7]) >= 1) {
            levelAtTheFirstRun = level;
            firstRunAt = seconds;
        }
        lastLevelOfTheSession = level;
    }
    ASSERT_GE(levelAtTheFirstRun, 0) << "no training run ended in the first session";
    ASSERT_LT(firstRunAt, 540.0);
    EXPECT_GT(lastLevelOfTheSession, levelAtTheFirstRun);
}

TEST(BalanceSimulator, RefusesOptionsItCannotUse) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    const Case cases[] = {
        {{"--days", "0"}, "--days 1..365"},
        {{"--days", "many"}, "--days needs a number, not many"},
        {{"--session-minutes"}, "--session-minutes needs a value"},
        {{"--colour", "red"}, "unknown option --colour"},
    };
    for (const Case& c : cases) {
        e2e::TempDir dir;
        std::vector<std::string> arguments = {STICKGUARD_SIM_BINARY};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        e2e::Process sim(arguments, dir.path);
        const e2e::Run run = sim.Wait(kDeadline);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace
