/*
 * Drives the local game service through sign-in, medal and score reports, a reopen, and files it
 * can't use, working in temporary directories. Requests go to the client with callbacks that
 * collect their answers, and DeliverCompletions is what runs those callbacks, so a test delivers
 * before it looks at answers. Reports succeed only after open, Activate, Authenticate and a
 * delivery, in that order. What was kept is then checked through the client's lists and write
 * count, through a second client on the same directory, or through the bytes on disk.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "platform/TestSupport.h"
#include "platform/gameservices/LocalGameServices.h"
#include "support/AllocationCounter.h"

namespace {

using platform::LocalGameServices;
using platform::ServiceCatalog;
using platform::SignInState;

// The only identifiers these tests may report with success. Names such as medal_c and board_other
// are left out on purpose by the tests that expect a refusal, so adding them here would break
// those tests.
ServiceCatalog Catalog() {
    return {{"medal_a", "medal_b"}, {"board_money", "board_level"}};
}

// A client that has been activated and has signed in.
std::unique_ptr<LocalGameServices> SignedIn(const std::filesystem::path& dir,
                                            engine::WallClock* clock = nullptr) {
    auto client = LocalGameServices::OpenInDataDir(dir, Catalog(), false);
    // The service holds a pointer to the clock, so a test that passes one declares it before the
    // client; it is then destroyed after the client.
    client->SetClock(clock);
    client->Activate({});
    client->Authenticate(nullptr);
    // Sign-in is answered by a delivery, so without this the client would be handed back still in
    // SigningIn. No result is checked here, which lets the foreign-file test use this helper for a
    // client whose sign-in fails.
    client->DeliverCompletions();
    return client;
}

TEST(LocalGameServices, SignInAnswersOnTheNextDeliveryNotInsideTheCall) {
    struct Case {
        bool offline;
        SignInState after;
        bool success;
    };
    // The two cases differ only in the offline flag: online ends in SignedIn with the answer true,
    // offline in Failed with the answer false.
    for (const Case& c : {Case{false, SignInState::SignedIn, true}, Case{true, SignInState::Failed, false}}) {
        SCOPED_TRACE(c.offline ? "offline" : "online");
        testsupport::TempDir dir;
        auto client = LocalGameServices::OpenInDataDir(dir.path, Catalog(), c.offline);
        client->Activate({});
        std::vector<bool> answers;
        client->Authenticate([&](bool ok) { answers.push_back(ok); });
        // Offline too the state is SigningIn until the delivery, so a failure is reported the same
        // way as a success and not at the call.
        EXPECT_EQ(client->State(), SignInState::SigningIn);
        EXPECT_TRUE(answers.empty());
        client->DeliverCompletions();
        EXPECT_EQ(client->State(), c.after);
        // Comparing the whole list also shows that the callback ran exactly once.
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
    // Both reports are made before Authenticate but answered by the same delivery as the sign-in.
    // They still get false: an early report is not held back to succeed once the sign-in does.
    client->ReportProgress("medal_a", 100.0, collect);
    client->ReportScore(50, "board_money", collect);
    client->Authenticate(nullptr);
    client->DeliverCompletions();
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));

    // The client is signed in from here on, so the identifiers are the one reason left for the
    // next three refusals.
    answers.clear();
    testsupport::LogCapture log;
    client->ReportProgress("medal_c", 100.0, collect);
    // The quote in this name would end a string literal if the name were pasted into SQL text. It
    // has to be refused like any other name outside the catalog, with both lists still readable
    // and empty afterwards.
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
    // medal_b is reported at 1,800,000,000 s and medal_a five seconds later, so the expected order
    // b, a is the order of unlocking and not that of the catalog or the alphabet.
    engine::ManualClock clock(1'800'000'000.0);
    {
        auto client = SignedIn(dir.path, &clock);
        std::vector<bool> answers;
        client->ReportProgress("medal_b", 100.0, [&](bool ok) { answers.push_back(ok); });
        EXPECT_TRUE(answers.empty()) << "the answer waits for the next delivery";
        client->DeliverCompletions();
        EXPECT_EQ(answers, std::vector<bool>{true});
        client->ReportProgress("medal_a", 40.0, nullptr);  // partial: not reached
        clock.Advance(5.0);
        client->ReportProgress("medal_a", 100.0, nullptr);
        EXPECT_EQ(client->UnlockedAchievements(), (std::vector<std::string>{"medal_b", "medal_a"}));
        // Three reports give two writes: the one at 40 percent adds nothing.
        EXPECT_EQ(client->writes(), 2u);
    }
    // The first client has left its scope and is destroyed, so this list can only come from the
    // file.
    auto reopened = SignedIn(dir.path, &clock);
    EXPECT_EQ(reopened->UnlockedAchievements(), (std::vector<std::string>{"medal_b", "medal_a"}));
}

TEST(LocalGameServices, ARepeatedReportWritesNothingAndAllocatesNothing) {
    testsupport::TempDir dir;
    auto client = SignedIn(dir.path);
    client->ReportProgress("medal_a", 100.0, nullptr);
    client->ReportProgress("medal_b", 100.0, nullptr);
    client->ReportScore(1000, "board_money", nullptr);
    // The baseline is taken after both medals and the score 1000 are stored, so the loop below
    // holds nothing but repeats.
    const uint64_t writes = client->writes();
    const auto file = dir.path / LocalGameServices::fileName;
    // writes() is the service's own count; the size of SQLite's write-ahead log is a second
    // witness that does not depend on it. A log that does not exist counts as size 0.
    const auto wal = std::filesystem::path(file.string() + "-wal");
    const auto walSize = std::filesystem::exists(wal) ? std::filesystem::file_size(wal) : 0;

    // Counting starts after the paths are built and stops before the expectations, because both
    // may allocate on their own account.
    testsupport::StartCountingAllocations();
    for (int frame = 0; frame < 600; ++frame) {
        client->ReportProgress("medal_a", 100.0, nullptr);
        client->ReportProgress("medal_b", 100.0, nullptr);
        // 999 is below the stored 1000 and the next report equals it, so neither is a new best.
        // Over 600 rounds that makes 2,400 reports with no write.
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
        for (int64_t score : {120, 80, 300, 299}) client->ReportScore(score, "board_money", nullptr);
        // A first score is kept even when it is negative: an empty board does not count as holding
        // 0. The 7 then replaces the -5, which gives this board two of the four writes.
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
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the service opens the file.
    std::ofstream(file) << junk;
    testsupport::LogCapture log;
    auto client = LocalGameServices::OpenInDataDir(dir.path, Catalog(), false);
    // Opening still returns a client when the file is unusable. Its calls can be made as usual,
    // and the sign-in fails although the offline flag is false.
    EXPECT_FALSE(client->available());
    client->Activate({});
    client->Authenticate(nullptr);
    client->DeliverCompletions();
    EXPECT_EQ(client->State(), SignInState::Failed);
    std::ifstream in(file);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, junk);
}

// A file of another program (or of another shape) under the service's name is checked before anything
// is written to it: it keeps every byte, the service stays off, and no table or write-ahead log is added.
TEST(LocalGameServices, AForeignFileIsRefusedBeforeAnythingIsWrittenToIt) {
    // In turn: another program's table with a row in it, a table of the right name with other
    // columns, a trigger that would empty achievements after each insert, and a view that takes
    // the name leaderboards.
    const char* cases[] = {
        "CREATE TABLE scores(player TEXT, points INTEGER); INSERT INTO scores VALUES ('ann', 3)",
        "CREATE TABLE achievements(name TEXT, at TEXT)",
        "CREATE TABLE achievements(id TEXT PRIMARY KEY NOT NULL, unlocked_at INTEGER NOT NULL); "
        "CREATE TRIGGER t AFTER INSERT ON achievements BEGIN DELETE FROM achievements; END",
        "CREATE TABLE other(x); CREATE VIEW leaderboards AS SELECT x FROM other",
    };
    for (const char* sql : cases) {
        SCOPED_TRACE(sql);
        testsupport::TempDir dir;
        const auto file = dir.path / LocalGameServices::fileName;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        // Read after sqlite3_close, so the snapshot is the finished file.
        const std::string before = testsupport::ReadFile(file);
        testsupport::LogCapture log;
        auto client = SignedIn(dir.path);
        EXPECT_FALSE(client->available());
        EXPECT_EQ(client->State(), SignInState::Failed);
        EXPECT_EQ(log.Count("is not the game's"), 1u);
        // The client is destroyed before the comparison, so anything written while closing would
        // show up as well.
        client.reset();
        EXPECT_TRUE(testsupport::ReadFile(file) == before) << "the file keeps every byte";
        EXPECT_FALSE(std::filesystem::exists(dir.path / "gameservices.sqlite-wal"));
    }
}

TEST(LocalGameServices, AWriteAheadLogWithoutItsFileIsMovedAsideNotDeleted) {
    testsupport::TempDir dir;
    // The log of a file that is gone, holding a medal somebody reached.
    const std::string log = "a write-ahead log holding the medal medal_a";
    std::ofstream(dir.path / "gameservices.sqlite-wal") << log;
    testsupport::LogCapture lines;
    // SQLite pairs a database with the -wal file beside it by name, so the stray log has to be out
    // of the way before a fresh file of that name is opened.
    auto client = SignedIn(dir.path);
    EXPECT_TRUE(client->available()) << "a fresh file is started";
    EXPECT_EQ(lines.Count("write-ahead log was there"), 1u);
    size_t kept = 0;
    // The new name has a varying part between its prefix and -wal, so the directory is searched
    // for it; exactly one match with the old content is expected.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("gameservices.sqlite.broken-") && name.ends_with("-wal")) {
            EXPECT_EQ(testsupport::ReadFile(entry.path()), log);
            ++kept;
        }
    }
    EXPECT_EQ(kept, 1u);
}

}  // namespace
