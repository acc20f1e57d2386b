// A store file another program holds locked at start-up is busy, not damaged: the game waits for it a
// few seconds, and when it is still held plays on a copy and saves to the file as soon as it is free.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/TestSupport.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace {

using platform::SqlitePrefStore;
using testsupport::LogCapture;
using testsupport::TempDir;

// Another program's connection to the store file.
class OtherProgram {
  public:
    explicit OtherProgram(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        sqlite3_busy_timeout(db_, 5000);
    }
    ~OtherProgram() {
        if (releaser_.joinable()) releaser_.join();
        sqlite3_close(db_);
    }
    void Run(const std::string& sql) {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << sql << ": " << (message ? message : "");
        sqlite3_free(message);
    }
    // Runs `sql` after `delay`, on a thread of its own (the connection is used by one thread at a time).
    void RunLater(std::chrono::milliseconds delay, std::string sql) {
        releaser_ = std::thread([this, delay, sql = std::move(sql)] {
            std::this_thread::sleep_for(delay);
            Run(sql);
        });
    }
    int64_t Level() {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = 'playerLevel'", -1, &statement, nullptr);
        const int64_t level = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
        sqlite3_finalize(statement);
        return level;
    }

  private:
    sqlite3* db_ = nullptr;
    std::thread releaser_;
};

void SaveLevel(platform::PrefStore& store, int32_t level) {
    platform::PrefTransaction save(store);
    store.SetInt("playerLevel", level);
    save.Commit();
}

TEST(BusyStore, AFileHeldForAMomentAtStartUpIsWaitedFor) {
    struct Case {
        const char* name;
        const char* journal;  // the file's journal mode
        const char* hold;     // what the other program does while it holds the file
        const char* release;
        std::chrono::milliseconds heldFor;
    };
    const Case cases[] = {
        {"a write transaction on a delete-journal store", "DELETE",
         "BEGIN IMMEDIATE; UPDATE prefs SET value = 8 WHERE key = 'playerLevel'", "COMMIT",
         std::chrono::milliseconds(1000)},
        {"an exclusive lock on a WAL store", "WAL",
         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = 8 WHERE key = "
         "'playerLevel'",
         "COMMIT; PRAGMA locking_mode=NORMAL; SELECT count(*) FROM prefs", std::chrono::milliseconds(3000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir.path / "prefs.sqlite";
        {
            auto store = SqlitePrefStore::Open(file);
            SaveLevel(*store, 7);
        }
        OtherProgram other(file);
        other.Run(std::string("PRAGMA journal_mode=") + c.journal);
        other.Run(c.hold);
        other.RunLater(c.heldFor, c.release);
        LogCapture log;
        platform::StoreOpening opening = SqlitePrefStore::OpenForGame(dir.path);
        ASSERT_TRUE(opening.store);
        EXPECT_TRUE(opening.persistent) << opening.reason;
        EXPECT_EQ(log.Count("cannot be used"), 0u);
        EXPECT_FALSE(opening.store->WaitingForFile());
        EXPECT_EQ(opening.store->GetInt("playerLevel", 0), 8) << "the other program's write, once done";
        SaveLevel(*opening.store, 9);
        EXPECT_EQ(other.Level(), 9);
        EXPECT_TRUE(std::filesystem::exists(file));
        for (const auto& entry : std::filesystem::directory_iterator(dir.path))
            EXPECT_EQ(entry.path().filename().string().find("broken"), std::string::npos) << entry.path();
    }
}

TEST(BusyStore, AFileStillHeldIsPlayedFromACopyAndTheFirstSaveThatFindsItFreeGoesToIt) {
    TempDir dir;
    const auto file = dir.path / "prefs.sqlite";
    {
        auto store = SqlitePrefStore::Open(file);
        SaveLevel(*store, 7);
        store->SetString("language", "de");
    }
    OtherProgram other(file);
    other.Run("PRAGMA journal_mode=DELETE");
    other.Run("BEGIN IMMEDIATE; UPDATE prefs SET value = 8 WHERE key = 'language'");

    LogCapture log;
    platform::StoreOpening opening = SqlitePrefStore::OpenForGame(dir.path, 200);
    ASSERT_TRUE(opening.store);
    EXPECT_FALSE(opening.persistent);
    EXPECT_TRUE(opening.store->WaitingForFile());
    EXPECT_EQ(log.Count("held by another program"), 1u);
    EXPECT_EQ(opening.store->GetInt("playerLevel", 0), 7) << "the copy holds the saved game";

    // While the file is held, saves go to the copy, and the file keeps what it had.
    SaveLevel(*opening.store, 10);
    opening.store->SetString("language", "pl");
    EXPECT_TRUE(opening.store->WaitingForFile());
    EXPECT_TRUE(opening.store->File().empty());
    EXPECT_EQ(opening.store->GetInt("playerLevel", 0), 10);

    // Free again: the next save takes the file over, with what the copy gathered meanwhile.
    other.Run("ROLLBACK");
    SaveLevel(*opening.store, 11);
    EXPECT_FALSE(opening.store->WaitingForFile());
    EXPECT_EQ(opening.store->File(), file);
    EXPECT_EQ(log.Count("is free again"), 1u);
    EXPECT_EQ(other.Level(), 11);
    opening.store.reset();
    auto reopened = SqlitePrefStore::Open(file);
    EXPECT_EQ(reopened->GetInt("playerLevel", 0), 11);
    EXPECT_EQ(reopened->GetString("language", ""), "pl") << "a write between saves reached the file too";
}

TEST(BusyStore, AWalFileHeldExclusivelyIsNeverMovedAsideAndGetsTheSaveOnceFree) {
    TempDir dir;
    const auto file = dir.path / "prefs.sqlite";
    {
        auto store = SqlitePrefStore::Open(file);
        SaveLevel(*store, 7);
    }
    auto other = std::make_unique<OtherProgram>(file);
    // Exclusive from its first access: its write-ahead log has no shared index, and only closing the
    // connection lets the file go.
    other->Run("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM prefs");
    LogCapture log;
    platform::StoreOpening opening = SqlitePrefStore::OpenForGame(dir.path, 100);
    EXPECT_FALSE(opening.persistent);
    ASSERT_TRUE(opening.store->WaitingForFile());
    EXPECT_EQ(opening.store->GetInt("playerLevel", 0), 7);
    SaveLevel(*opening.store, 12);
    EXPECT_EQ(other->Level(), 7) << "nothing reached the file while it was held";
    other->Run("COMMIT");
    other.reset();
    SaveLevel(*opening.store, 13);
    EXPECT_FALSE(opening.store->WaitingForFile());
    EXPECT_EQ(OtherProgram(file).Level(), 13);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().filename().string().find("broken"), std::string::npos) << entry.path();
}

}  // namespace
