/*
 * Exercises the local game service, which keeps reached medals and best scores in a database file
 * inside a given directory. A client is opened with a catalogue of known identifiers, then
 * activated and authenticated, and DeliverCompletions finishes the sign-in and runs the waiting
 * callbacks. Reports count only after that point and only for identifiers in the catalogue. The
 * tests watch the writes() counter to see whether a report reached storage, and reopen the same
 * directory to see what was kept.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Clock.h"
#include "platform/gameservices/LocalGameServices.h"
#include "support/AllocationCounter.h"

namespace {

using platform::LocalGameServices;
using platform::ServiceCatalog;
using platform::SignInState;

// These four names are the whole set the service accepts here; medal_c and board_other are used
// below because they are not in it.
ServiceCatalog Catalog() {
    return {{"medal_a", "medal_b"}, {"board_money", "board_level"}};
}

// A client that has been activated and has signed in.
std::unique_ptr<LocalGameServices> SignedIn(const std::filesystem::path& dir,
                                            engine::WallClock* clock = nullptr) {
    // The last argument is the offline flag, and true would make the sign-in fail. The order of
    // the calls matters: the sign-in takes effect in DeliverCompletions, so a report made before
    // that would be refused.
    auto client = LocalGameServices::OpenInDataDir(dir, Catalog(), false);
    client->SetClock(clock);
    client->Activate({});
    client->Authenticate(nullptr);
    client->DeliverCompletions();
    return client;
}

TEST(LocalGameServices, SignInAnswersOnTheNextDeliveryNotInsideTheCall) {
    struct Case {
        bool offline;
        SignInState after;
        bool success;
    };
    for (const Case& c : {Case{false, SignInState::SignedIn, true}, Case{true, SignInState::Failed, false}}) {
        SCOPED_TRACE(c.offline ? "offline" : "online");
        testsupport::TempDir dir;
        auto client = LocalGameServices::OpenInDataDir(dir.path, Catalog(), c.offline);
        client->Activate({});
        std::vector<bool> answers;
        client->Authenticate([&](bool ok) { answers.push_back(ok); });
        // The offline case passes through SigningIn too; its failure arrives with the delivery,
        // just as a success does.
        EXPECT_EQ(client->State(), SignInState::SigningIn);
        EXPECT_TRUE(answers.empty());
        client->DeliverCompletions();
        EXPECT_EQ(client->State(), c.after);
        ASSERT_EQ(answers, std::vector<bool>{c.success});
        EXPECT_EQ(client->IsAuthenticated(), c.success);
    }
}

TEST(LocalGameServices, ReportsBeforeSignInOrOfUnknownIdentifiersFailAndKeepNothing) {
    testsupport::TempDir dir;
    auto client = LocalGameServices::OpenInDataDir(dir.path, Catalog(), false);
    client->Activate({});
    std::vector<bool> answers;
    auto collect = [&](bool ok) { answers.push_back(ok); };
    client->ReportProgress("medal_a", 100.0, collect);
    client->ReportScore(50, "board_money", collect);
    // The two reports above were made while signed out. The delivery that follows both completes
    // the sign-in and brings their answers, which are still false: signing in does not rescue
    // earlier reports.
    client->Authenticate(nullptr);
    client->DeliverCompletions();
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));

    answers.clear();
    testsupport::LogCapture log;
    // The client is signed in by now, so the unknown identifiers are what makes these three fail.
    // The one with SQL in it is treated like any other unknown name.
    client->ReportProgress("medal_c", 100.0, collect);
    client->ReportProgress("medal_a'); DROP TABLE achievements; --", 100.0, collect);
    client->ReportScore(50, "board_other", collect);
    client->DeliverCompletions();
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(client->UnlockedAchievements().empty());
    EXPECT_TRUE(client->BestScores().empty());
    EXPECT_EQ(client->writes(), 0u);
}

TEST(LocalGameServices, AReachedMedalIsKeptOnceAndSurvivesAReopen) {
    testsupport::TempDir dir;
    engine::ManualClock clock(1'800'000'000.0);
    {
        // The enclosing block destroys this client before the reopen below, so the second one has
        // to find the medals in the file.
        auto client = SignedIn(dir.path, &clock);
        std::vector<bool> answers;
        client->ReportProgress("medal_b", 100.0, [&](bool ok) { answers.push_back(ok); });
        EXPECT_TRUE(answers.empty()) << "the answer waits for the next delivery";
        client->DeliverCompletions();
        EXPECT_EQ(answers, std::vector<bool>{true});
        client->ReportProgress("medal_a", 40.0, nullptr);  // partial: not reached
        // Gives the two medals different times. The expected list starts with medal_b, which was
        // reached first, although the catalogue names medal_a first.
        clock.Advance(5.0);
        client->ReportProgress("medal_a", 100.0, nullptr);
        EXPECT_EQ(client->UnlockedAchievements(), (std::vector<std::string>{"medal_b", "medal_a"}));
        // Three reports make two writes, because the partial one at 40 stores nothing.
        EXPECT_EQ(client->writes(), 2u);
    }
    auto reopened = SignedIn(dir.path, &clock);
    EXPECT_EQ(reopened->UnlockedAchievements(), (std::vector<std::string>{"medal_b", "medal_a"}));
}

TEST(LocalGameServices, ARepeatedReportWritesNothingAndAllocatesNothing) {
    testsupport::TempDir dir;
    auto client = SignedIn(dir.path);
    client->ReportProgress("medal_a", 100.0, nullptr);
    client->ReportProgress("medal_b", 100.0, nullptr);
    client->ReportScore(1000, "board_money", nullptr);
    // Read after the first reports, so their writes are not charged to the loop below.
    const uint64_t writes = client->writes();
    const auto file = dir.path / LocalGameServices::fileName;
    // SQLite appends commits to this log in write-ahead mode, so a stray write could show here
    // while the main file keeps its size. A missing log counts as size 0.
    const auto wal = std::filesystem::path(file.string() + "-wal");
    const auto walSize = std::filesystem::exists(wal) ? std::filesystem::file_size(wal) : 0;

    testsupport::StartCountingAllocations();
    for (int frame = 0; frame < 600; ++frame) {
        client->ReportProgress("medal_a", 100.0, nullptr);
        client->ReportProgress("medal_b", 100.0, nullptr);
        // One score below the kept best and one equal to it; neither is an improvement, so neither
        // may write. The null callbacks keep the loop from adding callback objects of its own to
        // the count.
        client->ReportScore(999, "board_money", nullptr);
        client->ReportScore(1000, "board_money", nullptr);
        client->DeliverCompletions();
    }
    const size_t allocations = testsupport::StopCountingAllocations();
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(client->writes(), writes);
    EXPECT_EQ(std::filesystem::exists(wal) ? std::filesystem::file_size(wal) : 0, walSize);
}

TEST(LocalGameServices, ALeaderboardKeepsTheBestScore) {
    testsupport::TempDir dir;
    {
        auto client = SignedIn(dir.path);
        // 120 is stored as the first score, 80 is ignored, 300 replaces 120, and 299 is ignored.
        for (int64_t score : {120, 80, 300, 299}) client->ReportScore(score, "board_money", nullptr);
        // A board without a score is not the same as one at 0: the negative first score is stored,
        // and 7 then beats it.
        client->ReportScore(-5, "board_level", nullptr);
        client->ReportScore(7, "board_level", nullptr);
        const auto best = client->BestScores();
        ASSERT_EQ(best.size(), 2u);
        EXPECT_EQ(best[0].leaderboard, "board_money");
        EXPECT_EQ(best[0].score, 300);
        EXPECT_EQ(best[1].score, 7);
        EXPECT_EQ(client->writes(), 4u);  // 120, 300, -5, 7
    }
    auto reopened = SignedIn(dir.path);
    const auto best = reopened->BestScores();
    ASSERT_EQ(best.size(), 2u);
    EXPECT_EQ(best[0].score, 300);
    EXPECT_EQ(best[1].score, 7);
}

TEST(LocalGameServices, AFileThatIsNotADatabaseLeavesTheServiceOffAndTheFileAlone) {
    testsupport::TempDir dir;
    const auto file = dir.path / LocalGameServices::fileName;
    const std::string junk = "this is not a database, but somebody's file\n";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the service opens the file.
    std::ofstream(file) << junk;
    testsupport::LogCapture log;
    auto client = LocalGameServices::OpenInDataDir(dir.path, Catalog(), false);
    // Opening still returns an object that can be called; the trouble shows in available() and,
    // after the delivery, in the Failed state.
    EXPECT_FALSE(client->available());
    client->Activate({});
    client->Authenticate(nullptr);
    client->DeliverCompletions();
    EXPECT_EQ(client->State(), SignInState::Failed);
    std::ifstream in(file);
    // The extra parentheses around the first iterator keep this line from being parsed as a
    // function declaration.
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, junk);
}

}  // namespace
