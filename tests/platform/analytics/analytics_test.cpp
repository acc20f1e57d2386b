// The local analytics service: one JSON line per event in the data directory.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Clock.h"
#include "platform/TestSupport.h"
#include "platform/analytics/Analytics.h"

namespace {

using platform::LocalAnalytics;

// Two services write to the same directory one after the other. The inner block ends the first
// before the second opens the file, as in two runs of the game, and the first two lines must
// survive.
TEST(LocalAnalytics, AppendsOneJsonLinePerEventAndKeepsThem) {
    testsupport::TempDir dir;
    engine::ManualClock clock(1'800'000'000.75);
    {
        auto analytics = LocalAnalytics::InDataDir(dir.path);
        analytics->SetClock(&clock);
        analytics->CustomEvent("GameStatistic", {{"textSave", 1}});
        clock.Advance(5.0);
        // The quotes in the key have to be escaped when written, or the line would not parse
        // below.
        analytics->CustomEvent("Android", {{"rateAndroid", 1}, {"other \"q\"", -3}});
        ASSERT_EQ(analytics->sent().size(), 2u);
        // Times are cut to whole seconds: 1800000000.75 becomes 1800000000, and five seconds later
        // 1800000005.
        EXPECT_EQ(analytics->sent()[0].time, 1'800'000'000);
        EXPECT_EQ(analytics->sent()[1].name, "Android");
    }
    // A later run appends.
    auto again = LocalAnalytics::InDataDir(dir.path);
    again->SetClock(&clock);
    again->CustomEvent("GameStatistic", {{"textLoad", 1}});

    std::istringstream file(testsupport::ReadFile(dir.path / LocalAnalytics::fileName));
    std::vector<nlohmann::json> lines;
    // Each line is parsed alone. A broken or split line makes the parser throw, which fails the
    // test.
    for (std::string line; std::getline(file, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], nlohmann::json::parse(
                            R"({"time":1800000000,"name":"GameStatistic","parameters":{"textSave":1}})"));
    EXPECT_EQ(lines[1]["parameters"]["other \"q\""], -3);
    EXPECT_EQ(lines[1]["time"], 1'800'000'005);
    EXPECT_EQ(lines[2]["parameters"]["textLoad"], 1);
    // The checks above compare parsed JSON, where the order of the keys does not matter. This one
    // compares the text and so fixes the order time, name, parameters.
    EXPECT_EQ(LocalAnalytics::EventLine(again->sent()[0]),
              R"({"time":1800000005,"name":"GameStatistic","parameters":{"textLoad":1}})");
}

TEST(LocalAnalytics, AFileThatCannotBeWrittenIsSaidOnceAndTheEventsAreStillKept) {
    testsupport::TempDir dir;
    // A directory where the file should be: no line can be appended.
    std::filesystem::create_directory(dir.path / LocalAnalytics::fileName);
    testsupport::LogCapture log;
    auto analytics = LocalAnalytics::InDataDir(dir.path);
    for (int i = 0; i < 3; ++i) analytics->CustomEvent("GameStatistic", {{"textSave", 1}});
    // Recording an event does not depend on the file. The log message must come once and not once
    // per event, which would make three.
    EXPECT_EQ(analytics->sent().size(), 3u);
    EXPECT_EQ(log.Count("analytics events cannot be written"), 1u);
}

TEST(LocalAnalytics, InMemoryWritesNoFile) {
    testsupport::TempDir dir;
    // Events sent to the in-memory form can be read back through sent(), just as with the form
    // that writes a file.
    auto analytics = LocalAnalytics::InMemory();
    analytics->CustomEvent("GameStatistic", {{"textSave", 1}});
    EXPECT_EQ(analytics->sent().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

}  // namespace
