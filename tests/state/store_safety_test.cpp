// The save on the real store: rows the load cannot use are read as defaults and kept aside before the
// next save overwrites them, a load never waits for another program's write lock, the largest money
// survives a restart, a second copy of the game on one data directory stops, and a save the disk refuses
// is reported with its first cause instead of killing the game.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <limits>
#include <map>
#include <string>
#include <thread>

#include "game/scene/GameSession.h"
#include "game/state/PlayerStats.h"
#include "game/state/SaveLoad.h"
#include "game/state/SaveStore.h"
#include "platform/TestSupport.h"
#include "platform/device/Culture.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "state/RecordSamples.h"

namespace {

using stickguard::PlayerStatsInstance;
using stickguard::SaveStore;
using testsupport::LogCapture;
using testsupport::TempDir;

// Works over a connection of its own, so a change reaches the file as another program's write
// would. sqlite3_exec runs every statement in the text, which lets one call create a table and
// fill it. A failed ASSERT leaves just this helper; the calling test runs on.
void Exec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

TEST(StoreSafety, ValuesOfTheWrongKindReadAsDefaultsAndAreKeptAsideBeforeTheNextSave) {
    TempDir dir;
    const auto file = dir.path / "prefs.sqlite";
    const platform::Culture culture;
    {
        // The whole record must be in the file first: an UPDATE on a key with no row changes
        // nothing and raises no error. The store is closed at the end of this block, before Exec
        // writes to the same file.
        auto store = platform::SqlitePrefStore::Open(file);
        ASSERT_TRUE(stickguard::SavePlayerStats(*store, testsupport::RecordOfGeneration(2), 20, culture));
    }
    // What another program, a damaged disk or an older game could have left under the keys.
    struct Case {
        const char* key;
        int kind;
        // Pasted into the UPDATE as it stands, so a text carries its own SQL quotes and a number
        // carries none.
        const char* valueSql;
        const char* storedValue;  // as the quarantine keeps it
    };
    const Case cases[] = {
        {"actualExperience", 2, "'lots'", "lots"},                // a text where an int belongs
        {"playerLevel", 0, "5000000000", "5000000000"},           // an int beyond 32 bits
        {"sfxVolume", 1, "x'41424344'", "ABCD"},                  // a blob
        {"actualCash", 2, "'1e400'", "1e400"},                    // a number beyond a double
        {"itemunlock", 2, "'AQ$$not base64'", "AQ$$not base64"},  // an array that does not decode
        {"skillPoints", 0, "'7'", "7"},                           // an int row holding a text
        {"leftTrainingTime_highBits", 1, "2.5", "2.5"},           // half of a 64-bit entry of the wrong kind
        {"weaponclickgain", 2, "'NaN'", "NaN"},                   // numbers that are no amount of money
        {"basicAttack", 2, "'Infinity'", "Infinity"},
        {"basicDefense", 2, "'-Infinity'", "-Infinity"},
    };
    for (const Case& c : cases) {
        Exec(file, std::string("UPDATE prefs SET kind = ") + std::to_string(c.kind) +
                       ", value = " + c.valueSql + " WHERE key = '" + c.key + "'");
    }

    auto store = platform::SqlitePrefStore::Open(file);
    SaveStore face(*store, culture);
    PlayerStatsInstance r;
    LogCapture log;
    ASSERT_TRUE(face.Load(r));
    for (const Case& c : cases) EXPECT_EQ(log.Count(std::string("\"") + c.key + "\""), 1u) << c.key;
    EXPECT_EQ(r.actualExperience, 0);
    EXPECT_EQ(r.playerLevel, 0);
    // This is the load's own fallback, not what a fresh record holds: r began with 1, as a fresh
    // record's export shows, and ends with 0.7. In the same way weaponGivedClickGain goes from 0
    // to 1.
    EXPECT_EQ(r.sfxVolume, 0.7f);
    EXPECT_EQ(r.playerCash, 0.0);
    EXPECT_EQ(r.throwItemUnlock, std::vector<int32_t>(17, 0));
    EXPECT_EQ(r.skillPoints, 0);
    EXPECT_EQ(r.weaponGivedClickGain, 1.0);
    EXPECT_EQ(r.basicAttack, 0.0);
    EXPECT_EQ(r.basicDefense, 0.0);
    // The rest of the save came back.
    EXPECT_EQ(r.stikcmanUnlock, testsupport::RecordOfGeneration(2).stikcmanUnlock);
    EXPECT_TRUE(store->QuarantinedRows().empty()) << "the load writes nothing";

    ASSERT_TRUE(face.Save(r, 1766480000));
    std::map<std::string, platform::PrefStore::QuarantinedRow> kept;
    // A map holds one row for a key, so a row kept twice would not show in its size; the check of
    // the raw list after the second save catches that.
    for (const auto& row : store->QuarantinedRows()) kept[row.key] = row;
    EXPECT_EQ(kept.size(), std::size(cases));
    for (const Case& c : cases) {
        ASSERT_TRUE(kept.count(c.key)) << c.key;
        EXPECT_EQ(kept[c.key].kind, c.kind) << c.key;
        EXPECT_EQ(kept[c.key].value, c.storedValue) << c.key;
        EXPECT_EQ(kept[c.key].time, 1766480000) << c.key;
    }
    // Kept once: a later save has nothing more to keep.
    ASSERT_TRUE(face.Save(r, 1766480100));
    EXPECT_EQ(store->QuarantinedRows().size(), std::size(cases));
    // And the store reads clean again.
    PlayerStatsInstance again;
    LogCapture quiet;
    ASSERT_TRUE(face.Load(again));
    EXPECT_TRUE(quiet.lines.empty());
}

// Something else already owns the name prefs_quarantine: a view, which takes no inserts, or a
// table without the needed columns. The save must neither drop it nor give up, so the spoiled row
// survives in a copy of the whole file, made before the overwrite.
TEST(StoreSafety, AQuarantineOfAnotherShapeIsKeptAndTheRowsGoToADatedCopyOfTheFile) {
    const char* cases[] = {
        "CREATE VIEW prefs_quarantine AS SELECT key FROM prefs",
        "CREATE TABLE prefs_quarantine(note TEXT); INSERT INTO prefs_quarantine VALUES ('mine')",
    };
    for (const char* foreign : cases) {
        SCOPED_TRACE(foreign);
        TempDir dir;
        const auto file = dir.path / "prefs.sqlite";
        const platform::Culture culture;
        {
            auto store = platform::SqlitePrefStore::Open(file);
            ASSERT_TRUE(stickguard::SavePlayerStats(*store, testsupport::RecordOfGeneration(2), 20, culture));
        }
        Exec(file, "UPDATE prefs SET kind = 2, value = 'lots' WHERE key = 'actualExperience'");
        Exec(file, foreign);

        auto store = platform::SqlitePrefStore::Open(file);
        SaveStore face(*store, culture);
        PlayerStatsInstance r;
        LogCapture log;
        ASSERT_TRUE(face.Load(r));
        r.playerCash = 321.0;
        ASSERT_TRUE(face.Save(r, 1766480000)) << "every save of the run is taken: " << face.firstSaveError();
        ASSERT_TRUE(face.Save(r, 1766480100));
        EXPECT_EQ(log.Count("kept in a copy of the store"), 1u);
        store.reset();

        std::vector<std::filesystem::path> copies;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
            // The dot before "quarantine" matters: side files that SQLite makes next to the store
            // continue its name with a dash, as in prefs.sqlite-wal, and are not counted.
            if (entry.path().filename().string().starts_with("prefs.sqlite.quarantine-"))
                copies.push_back(entry.path());
        }
        ASSERT_EQ(copies.size(), 1u);
        auto copy = platform::SqlitePrefStore::Open(copies[0]);
        const platform::PrefLookup kept = copy->Lookup("actualExperience", platform::PrefKind::String);
        ASSERT_EQ(kept.found, platform::PrefLookup::Found::Value);
        EXPECT_EQ(std::get<std::string>(kept.value), "lots") << "the row as it was found";
        copy.reset();
        auto saved = platform::SqlitePrefStore::Open(file);
        EXPECT_EQ(saved->GetString("actualCash", ""), "321");
        // The fallback -1 tells a missing row from the default 0 that the load put in r and the
        // save wrote back.
        EXPECT_EQ(saved->GetInt("actualExperience", -1), r.actualExperience);
    }
}

// SQLite lets a reader see the last committed state while another connection holds the write lock.
// The load works here as long as it does not write; a write would have to wait for the lock and
// time out.
TEST(StoreSafety, ALoadNeverWaitsForTheWriteLock) {
    TempDir dir;
    const auto file = dir.path / "prefs.sqlite";
    const platform::Culture culture;
    auto store = platform::SqlitePrefStore::Open(file);
    ASSERT_TRUE(stickguard::SavePlayerStats(*store, testsupport::RecordOfGeneration(6), 60, culture));
    store->SetBusyTimeout(100);

    // Another program is in the middle of writing.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at BEGIN, not at the first change. The DELETE stays
    // uncommitted, so this connection sees an empty table while the store still sees every row.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; DELETE FROM prefs", nullptr, nullptr, nullptr),
              SQLITE_OK);
    SaveStore face(*store, culture);
    PlayerStatsInstance r;
    EXPECT_TRUE(face.Load(r));
    testsupport::ExpectSameSavedFields(r, testsupport::RecordOfGeneration(6));
    EXPECT_TRUE(face.savingEnabled());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

// The largest double is 1.7976931348623157e308. Rounded to 15 digits it becomes
// 1.79769313486232e308, which is beyond the range and would not come back as a finite number, so
// the stored text needs enough digits to stay exact.
TEST(StoreSafety, TheLargestMoneyComesBackAfterARestart) {
    TempDir dir;
    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        const platform::Culture culture = platform::Culture::FromLocaleName(locale);
        auto store = platform::SqlitePrefStore::OpenInMemory();
        PlayerStatsInstance r = testsupport::RecordOfGeneration(1);
        r.playerCash = std::numeric_limits<double>::max();
        r.basicAttack = -std::numeric_limits<double>::max();
        ASSERT_TRUE(stickguard::SavePlayerStats(*store, r, 1, culture));
        PlayerStatsInstance loaded;
        LogCapture log;
        stickguard::LoadPlayerStats(*store, loaded, culture);
        EXPECT_EQ(loaded.playerCash, std::numeric_limits<double>::max());
        EXPECT_EQ(loaded.basicAttack, -std::numeric_limits<double>::max());
        EXPECT_TRUE(log.lines.empty());
    }
}

stickguard::SessionOptions OnDir(const std::filesystem::path& dir) {
    stickguard::SessionOptions options;
    options.dataDir = dir.string();
    options.clockUtc = 1'800'000'000.0;
    options.seed = 1;
    return options;
}

TEST(StoreSafety, ASecondCopyOfTheGameOnOneDataDirectoryStops) {
    TempDir dir;
    auto first = std::make_unique<stickguard::GameSession>(OnDir(dir.path));
    std::string error;
    ASSERT_TRUE(first->Start(error)) << error;
    stickguard::PlayerStats::Instance->playerCash = 500.0;

    stickguard::GameSession second(OnDir(dir.path));
    std::string secondError;
    EXPECT_FALSE(second.Start(secondError));
    EXPECT_NE(secondError.find("the game is already running in"), std::string::npos) << secondError;
    EXPECT_NE(secondError.find(dir.path.string()), std::string::npos) << secondError;

    // Quit writes the save and the reset destroys the session. Both come before third starts,
    // because a lock still held would refuse it just as it refused second.
    first->Quit();
    first.reset();
    stickguard::GameSession third(OnDir(dir.path));
    ASSERT_TRUE(third.Start(error)) << error;
    EXPECT_EQ(stickguard::PlayerStats::Instance->playerCash, 500.0) << "the first copy's save is whole";
}

// A directory under the lock's name cannot be opened for writing, not even by root, so the lock
// attempt fails whatever user runs the test. The player gets the wording of a second copy; the
// real cause goes to the log.
TEST(StoreSafety, ALockFileThatCannotBeLockedKeepsTheGameOutAsASecondCopyWould) {
    TempDir dir;
    std::filesystem::create_directory(dir.path / "stickguard.lock");
    stickguard::GameSession game(OnDir(dir.path));
    std::string error;
    LogCapture log;
    EXPECT_FALSE(game.Start(error));
    EXPECT_EQ(error, "the game is already running in " + dir.path.string());
    EXPECT_EQ(log.Count("lock file cannot be used"), 1u);
    // Start takes the lock before it touches the store, so a refused start must leave no
    // prefs.sqlite behind.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "prefs.sqlite")) << "nothing was opened";
}

TEST(StoreSafety, AStoreAnotherProgramHoldsForAMomentAtStartUpKeepsTheRunsProgress) {
    TempDir dir;
    const auto file = dir.path / "prefs.sqlite";
    {
        auto store = platform::SqlitePrefStore::Open(file);
        ASSERT_TRUE(
            stickguard::SavePlayerStats(*store, testsupport::RecordOfGeneration(3), 30, platform::Culture()));
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The UPDATE sets a value to itself: no data changes, yet the transaction has a write to
    // commit. Switching the journal mode away from WAL needs the file to itself, so the store
    // above is closed first.
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA journal_mode=DELETE; BEGIN IMMEDIATE; "
                           "UPDATE prefs SET value = value WHERE key = 'playerLevel'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The commit needs a thread of its own because the main one is inside Start meanwhile. The
    // main thread leaves the connection alone until the join.
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    {
        stickguard::GameSession game(OnDir(dir.path));
        std::string error;
        ASSERT_TRUE(game.Start(error)) << error;
        EXPECT_TRUE(game.persistentStore());
        EXPECT_EQ(stickguard::PlayerStats::Instance->playerLevel,
                  testsupport::RecordOfGeneration(3).playerLevel);
        stickguard::PlayerStats::Instance->playerCash = 98765.0;
        game.Quit();
        EXPECT_FALSE(game.saveStore().saveFailed());
    }
    release.join();
    sqlite3_close(other);
    auto stored = platform::SqlitePrefStore::Open(file);
    EXPECT_EQ(stored->GetString("actualCash", ""), "98765") << "the quit's save reached the file";
}

// Runs in a child because the file size limit holds for a whole process and, once its hard value
// is lowered, an ordinary user cannot raise it again. Later tests in the same process could not
// write their stores.
TEST(StoreSafety, ASaveTheDiskRefusesIsReportedWithItsFirstCauseAndTheGameLivesOn) {
    TempDir dir;
    const pid_t child = fork();
    if (child == 0) {
        engine::SetLogSink([](engine::LogLevel, std::string_view) {});
        stickguard::GameSession session(OnDir(dir.path));
        std::string error;
        // A gtest failure in the child would not reach the parent, so each broken step has its own
        // exit code, 10 to 14. _exit also skips the flush of output buffers copied from the
        // parent, which would print them twice.
        if (!session.Start(error)) _exit(10);
        // From here on no file may grow: the next save cannot be written.
        rlimit limit{1, 1};
        // Growing a file past the limit sends SIGXFSZ, which ends a process by default. The game
        // has to survive that and see the write fail as an ordinary error.
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(11);
        session.Pause();  // saves
        const SaveStore& saves = session.saveStore();
        if (!saves.saveFailed()) _exit(12);
        if (saves.firstSaveError().find("earlier") != std::string::npos) _exit(13);
        if (saves.firstSaveError().empty()) _exit(14);
        session.Tick(10);  // and plays on
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal "
                                   << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
