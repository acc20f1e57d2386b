/*
 * Exercises a key-value preference store kept in a SQLite file: typed values, nested transactions,
 * refused writes, damaged files and whole-database images. Tests that need a file open it under
 * the fixture's temporary directory; the others use an in-memory store. Where the store's own
 * answers would prove too little, RawConnection looks at or changes the same file from outside,
 * and BrokenFiles finds what Open moved out of the way. Scopes carry meaning throughout: a closing
 * brace closes a store or connection, or ends a transaction that was not committed.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Services.h"
#include "platform/TestSupport.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace {

using platform::PrefEntry;
using platform::PrefKind;
using platform::PrefStoreError;
using platform::PrefTransaction;
using platform::SqlitePrefStore;
using testsupport::LogCapture;
using testsupport::TempDir;

// A second, plain SQLite connection to the store file, the way another program would see it.
class RawConnection {
  public:
    // sqlite3_open creates a missing database, which the case with another program's table builds
    // on. The check is an EXPECT because ASSERT returns from the function and cannot be used in a
    // constructor.
    explicit RawConnection(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    }
    ~RawConnection() { sqlite3_close(db); }
    void Exec(const char* sql) {
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    // Gives the first column of the first row as text, or an empty string when the query yields no
    // row. SQLite converts numbers to text here, which is why a count is compared with "0".
    std::string Text(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK);
        std::string result;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        // The column text belongs to the statement, so it has to be copied into result before this
        // call frees it. A statement left open would also keep sqlite3_close from closing the
        // connection.
        sqlite3_finalize(statement);
        return result;
    }
    sqlite3* db = nullptr;
};

// GoogleTest builds a new fixture for each test, so no test sees another's file. Stores and
// connections are locals of the test body and are therefore closed before dir is destroyed.
class PrefStoreTest : public ::testing::Test {
  protected:
    std::filesystem::path File() const { return dir.path / "prefs.sqlite"; }
    TempDir dir;
};

TEST_F(PrefStoreTest, ValuesOfEachKindComeBackAfterReopening) {
    {
        // This store is gone at the inner brace, so the values checked below have to come from the
        // file and not from memory.
        auto store = SqlitePrefStore::Open(File());
        store->SetInt("min", std::numeric_limits<int32_t>::min());
        store->SetInt("max", std::numeric_limits<int32_t>::max());
        store->SetFloat("volume", 0.7f);
        store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store->SetFloat("huge", std::numeric_limits<float>::infinity());
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->SetString("empty", "");
        // The explicit length is needed because a string built from the bare literal would end at
        // the nul. The UTF-8 text before the nul takes 27 bytes, so 29 covers the nul and one byte
        // after it; a store that cut the text at the nul would fail the comparison.
        store->SetString("text", std::string("Zażółć gęślą jaźń \0 after nul", 29));
    }
    auto store = SqlitePrefStore::Open(File());
    EXPECT_EQ(store->GetInt("min", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store->GetInt("max", 0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store->GetFloat("volume", 0), 0.7f);
    EXPECT_EQ(store->GetFloat("tiny", 0), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->GetFloat("huge", 0), std::numeric_limits<float>::infinity());
    // NaN is not equal to itself, so EXPECT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(store->GetFloat("nan", 0)));
    EXPECT_TRUE(store->HasKey("empty"));
    // The default differs from the stored value, so this tells a stored empty string from a
    // missing key.
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_EQ(store->GetString("text", ""), std::string("Zażółć gęślą jaźń \0 after nul", 29));
}

TEST_F(PrefStoreTest, MissingKeysAndKeysOfAnotherKindGiveTheDefault) {
    auto store = SqlitePrefStore::OpenInMemory();
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_EQ(store->GetInt("missing", -7), -7);
    EXPECT_EQ(store->GetFloat("missing", 0.25f), 0.25f);
    EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");

    // The text would parse as a number, yet the getters below must not convert it: the kind a
    // value was stored with decides who can read it.
    store->SetString("number", "12");
    EXPECT_TRUE(store->HasKey("number"));
    EXPECT_EQ(store->GetInt("number", 5), 5);
    EXPECT_EQ(store->GetFloat("number", 1.5f), 1.5f);
    // Writing under an existing key replaces the kind along with the value, so the string getter
    // now falls back to its default. The float getter does too, as an int is not widened.
    store->SetInt("number", 12);
    EXPECT_EQ(store->GetString("number", "none"), "none");
    EXPECT_EQ(store->GetInt("number", 5), 12);
    EXPECT_EQ(store->GetFloat("number", 1.5f), 1.5f);

    store->DeleteKey("number");
    EXPECT_FALSE(store->HasKey("number"));
    store->DeleteKey("number");  // deleting a missing key is no error
}

TEST_F(PrefStoreTest, KeysAreTextNotSql) {
    auto store = SqlitePrefStore::OpenInMemory();
    const std::string hostile = "x'); DROP TABLE prefs; --";
    store->SetString(hostile, "still here");
    store->SetInt("other", 1);
    EXPECT_EQ(store->GetString(hostile, ""), "still here");
    EXPECT_EQ(store->GetInt("other", 0), 1);
    // Two entries show that the table survived and that the whole odd text became a single key.
    EXPECT_EQ(store->Entries().size(), 2u);
}

TEST_F(PrefStoreTest, EntriesListEveryKeySortedWithItsKind) {
    auto store = SqlitePrefStore::OpenInMemory();
    store->SetString("b", "text");
    store->SetInt("a", 3);
    store->SetFloat("C", 0.5f);
    store->SetInt("a_lowBits", -1);
    const std::vector<PrefEntry> entries = store->Entries();
    // An ASSERT, since the indexing below would run past the end of a shorter list.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].key, "C");  // byte order: upper case first
    EXPECT_EQ(entries[0].Kind(), PrefKind::Float);
    EXPECT_EQ(std::get<float>(entries[0].value), 0.5f);
    EXPECT_EQ(entries[1].key, "a");
    EXPECT_EQ(std::get<int32_t>(entries[1].value), 3);
    // A key sorts right after its own prefix, so "a_lowBits" comes between "a" and "b".
    EXPECT_EQ(entries[2].key, "a_lowBits");
    EXPECT_EQ(entries[3].key, "b");
    EXPECT_EQ(entries[3].Kind(), PrefKind::String);
    EXPECT_EQ(std::get<std::string>(entries[3].value), "text");
    EXPECT_EQ(platform::PrefKindName(PrefKind::Int), "int");
    EXPECT_EQ(platform::PrefKindName(PrefKind::Float), "float");
    EXPECT_EQ(platform::PrefKindName(PrefKind::String), "string");
}

TEST_F(PrefStoreTest, TransactionsLandWholeOrNotAtAll) {
    auto store = SqlitePrefStore::Open(File());
    {
        PrefTransaction save(*store);
        store->SetInt("a", 1);
        {
            PrefTransaction inner(*store);  // folds into the outer one
            store->SetInt("b", 2);
            inner.Commit();
        }
        // Not visible to another connection before the outer commit.
        RawConnection other(File());
        // The table is already there but both writes are still pending, so the count is 0 even
        // though the inner transaction has committed.
        EXPECT_EQ(other.Text("SELECT count(*) FROM prefs"), "0");
        save.Commit();
    }
    // The value written in the inner scope landed with the outer commit.
    EXPECT_EQ(store->GetInt("b", 0), 2);

    {
        PrefTransaction save(*store);
        store->SetInt("a", 10);
        store->SetInt("b", 20);
    }  // ends without commit: rolled back
    EXPECT_EQ(store->GetInt("a", 0), 1);
    EXPECT_EQ(store->GetInt("b", 0), 2);

    {
        PrefTransaction save(*store);
        store->SetInt("a", 10);
        { PrefTransaction inner(*store); }  // an inner scope that did not finish dooms the whole
        // The write fails at once instead of being accepted and lost later. Commit then throws as
        // well, so a caller cannot take the doomed save for a finished one.
        EXPECT_THROW(store->SetInt("b", 20), PrefStoreError);
        EXPECT_THROW(save.Commit(), PrefStoreError);
    }
    EXPECT_EQ(store->GetInt("a", 0), 1);
    EXPECT_EQ(store->GetInt("b", 0), 2);
}

TEST_F(PrefStoreTest, ARefusedWriteThrowsAndRollsTheWholeTransactionBack) {
    auto store = SqlitePrefStore::Open(File());
    store->SetInt("a", 1);
    {
        // The trigger makes SQLite itself refuse one particular key while others still go in. It
        // is installed from outside, and the connection is closed again before the store writes.
        RawConnection other(File());
        other.Exec(
            "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'refused' "
            "BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
    }
    EXPECT_THROW(store->SetString("refused", "x"), PrefStoreError);
    EXPECT_FALSE(store->HasKey("refused"));

    {
        PrefTransaction save(*store);
        // This write succeeds by itself; the check for 1 after the block proves that the later
        // refusal took it back too.
        store->SetInt("a", 2);
        EXPECT_THROW(store->SetInt("refused", 1), PrefStoreError);
        // After a refusal nothing more goes in, so no half save can land.
        EXPECT_THROW(store->SetInt("b", 3), PrefStoreError);
        EXPECT_THROW(save.Commit(), PrefStoreError);
    }
    EXPECT_EQ(store->GetInt("a", 0), 1);
    EXPECT_FALSE(store->HasKey("b"));
    // The store carries on normally afterwards.
    store->SetInt("b", 4);
    EXPECT_EQ(store->GetInt("b", 0), 4);
}

TEST_F(PrefStoreTest, TheFileRunsInWalMode) {
    auto store = SqlitePrefStore::Open(File());
    store->SetInt("a", 1);
    RawConnection other(File());
    // The raw connection never sets a journal mode. WAL mode is recorded in the database file, so
    // this reads what the store left there.
    EXPECT_EQ(other.Text("PRAGMA journal_mode"), "wal");
}

TEST_F(PrefStoreTest, OpenCreatesTheDataDirectory) {
    // Neither of the two directory levels exists yet, so both have to be created.
    const auto nested = dir.path / "data" / "stickguard";
    auto store = SqlitePrefStore::OpenInDataDir(nested);
    store->SetInt("a", 1);
    EXPECT_TRUE(std::filesystem::exists(nested / "prefs.sqlite"));
    EXPECT_EQ(store->File(), nested / "prefs.sqlite");
}

// Whether `name` is "prefs.sqlite.broken-YYYYMMDD-HHMMSS", optionally followed by "-N".
bool IsBrokenName(std::string_view name) {
    constexpr std::string_view prefix = "prefs.sqlite.broken-";
    if (!name.starts_with(prefix)) return false;
    name.remove_prefix(prefix.size());
    // Takes exactly count digits off the front of name, or returns false and leaves name alone.
    // After the prefix, "12345678-123456-2" loses eight digits, a dash and six digits, which
    // leaves "-2" for the suffix check.
    auto digits = [&](size_t count) {
        if (name.size() < count) return false;
        for (size_t i = 0; i < count; ++i) {
            if (name[i] < '0' || name[i] > '9') return false;
        }
        name.remove_prefix(count);
        return true;
    };
    if (!digits(8) || !name.starts_with('-')) return false;
    name.remove_prefix(1);
    if (!digits(6)) return false;
    if (name.empty()) return true;
    if (!name.starts_with('-')) return false;
    name.remove_prefix(1);
    // The empty check is needed because find_first_not_of gives npos for an empty text too, which
    // would let a bare trailing dash pass. A companion ending in "-wal" fails on its letters, so
    // BrokenFiles counts main files only.
    return !name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos;
}

// The dated names a broken store file was moved to.
std::vector<std::filesystem::path> BrokenFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // The temporary string lives until the whole condition is evaluated, long enough for the
        // string_view parameter. Directory order is unspecified, so callers may not rely on the
        // order of the result.
        if (IsBrokenName(entry.path().filename().string())) found.push_back(entry.path());
    }
    return found;
}

TEST_F(PrefStoreTest, AnUnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> spoil;
    };
    const std::vector<Case> cases = {
        {"not a database",
         [](const auto& file) { testsupport::WriteFile(file, "these are my notes, not a database\n"); }},
        {"damaged header",
         [](const auto& file) {
             { SqlitePrefStore::Open(file)->SetInt("a", 1); }
             std::string bytes = testsupport::ReadFile(file);
             // A SQLite file starts with a 16-byte format string; without it the file is no longer
             // recognized as a database.
             for (size_t i = 0; i < 16; ++i) bytes[i] = 'x';
             testsupport::WriteFile(file, bytes);
         }},
        {"damaged table pages",
         [](const auto& file) {
             {
                 auto store = SqlitePrefStore::Open(file);
                 // The values alone come to 2000 * 40 = 80000 bytes, well beyond the three pages
                 // of 4096 bytes that the damage below needs.
                 PrefTransaction fill(*store);
                 for (int i = 0; i < 2000; ++i)
                     store->SetString("key" + std::to_string(i), std::string(40, 'v'));
                 fill.Commit();
             }
             // The store must be closed by now: closing the last connection moves the contents of
             // the WAL into the main file, which is the only one read and rewritten here.
             std::string bytes = testsupport::ReadFile(file);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // Overwrites bytes 4104 to 12287. The first page stays whole, so the file still has a
             // valid header and the damage only shows once the pages behind it are read.
             for (size_t i = 4096 + 8; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 7);
             testsupport::WriteFile(file, bytes);
         }},
        {"a database of another program",
         [](const auto& file) {
             RawConnection other(file);
             // A sound database with a table of the expected name but other columns. It has to be
             // set aside just like a damaged one.
             other.Exec("CREATE TABLE prefs(name TEXT, data BLOB)");
             other.Exec("INSERT INTO prefs VALUES ('x', 'y')");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A directory per case keeps the count of broken files below at one.
        TempDir caseDir;
        const auto file = caseDir.path / "prefs.sqlite";
        c.spoil(file);
        const std::string before = testsupport::ReadFile(file);

        // Has to exist before Open, which is the call that reports the move.
        LogCapture log;
        auto store = SqlitePrefStore::Open(file);
        EXPECT_TRUE(store->Entries().empty());
        store->SetInt("fresh", 1);
        EXPECT_EQ(store->GetInt("fresh", 0), 1);

        const auto broken = BrokenFiles(caseDir.path);
        ASSERT_EQ(broken.size(), 1u);
        // Compared inside EXPECT_TRUE, so a failure prints the message and not two binary files.
        EXPECT_TRUE(testsupport::ReadFile(broken[0]) == before) << "the broken file is kept as it was";
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].level, engine::LogLevel::Error);
        EXPECT_NE(log.lines[0].text.find(broken[0].filename().string()), std::string::npos)
            << log.lines[0].text;
    }
}

TEST_F(PrefStoreTest, MovingAsideTakesTheCompanionsAndNeverOverwrites) {
    testsupport::WriteFile(File(), "garbage that is not a database at all......");
    // SQLite looks for its log under the database name plus "-wal", so a stale one left behind
    // would sit beside the fresh store as if it belonged to it.
    testsupport::WriteFile(dir.path / "prefs.sqlite-wal", "stale log");
    // Names an earlier move in this second or the next would have taken.
    const std::time_t now = std::time(nullptr);
    std::vector<std::filesystem::path> taken;
    // Both seconds are blocked because the clock may tick between here and Open. Should Open run
    // later still, it finds a free dated name and the checks below hold all the same.
    for (std::time_t t : {now, now + 1}) {
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        taken.push_back(dir.path / (std::string("prefs.sqlite.broken-") + stamp));
        testsupport::WriteFile(taken.back(), "an older broken store");
    }
    LogCapture log;
    auto store = SqlitePrefStore::Open(File());
    store->SetInt("a", 1);

    for (const auto& file : taken) EXPECT_EQ(testsupport::ReadFile(file), "an older broken store");
    const auto broken = BrokenFiles(dir.path);
    // The two names taken beforehand plus the newly moved file, which is then found as the one not
    // in taken.
    ASSERT_EQ(broken.size(), 3u);
    std::filesystem::path moved;
    for (const auto& file : broken) {
        if (std::find(taken.begin(), taken.end(), file) == taken.end()) moved = file;
    }
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(testsupport::ReadFile(moved), "garbage that is not a database at all......");
    auto movedWal = moved;
    // Unlike /, += adds the text to the file name itself without a separator.
    movedWal += "-wal";
    EXPECT_EQ(testsupport::ReadFile(movedWal), "stale log");
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(PrefStoreTest, AFileThatCannotBeOpenedAtAllIsLeftAlone) {
    // The path cannot be opened as a file, which says nothing about broken contents. Open must
    // therefore throw and neither rename the path nor start a fresh store.
    std::filesystem::create_directories(File());  // a directory where the file should be
    EXPECT_THROW(SqlitePrefStore::Open(File()), PrefStoreError);
    EXPECT_TRUE(std::filesystem::is_directory(File()));
    EXPECT_TRUE(BrokenFiles(dir.path).empty());
}

// The store in use is a service of the scene, replaceable per scene.
TEST(PrefsService, AProvidedStoreIsReturnedAndReplaced) {
    // Services receives only a raw pointer. The store is declared first and so outlives services.
    auto store = SqlitePrefStore::OpenInMemory();
    engine::Services services;
    // Provide returns the pointer it replaces. Providing null leaves the service absent: Find
    // gives null and Get throws.
    platform::PrefStore* before = services.Provide<platform::PrefStore>(nullptr);
    EXPECT_EQ(services.Find<platform::PrefStore>(), nullptr);
    EXPECT_THROW(services.Get<platform::PrefStore>(), std::logic_error);
    EXPECT_EQ(services.Provide<platform::PrefStore>(store.get()), nullptr);
    EXPECT_EQ(&services.Get<platform::PrefStore>(), store.get());
    // Putting the earlier pointer back is how a scene can undo its replacement.
    EXPECT_EQ(services.Provide<platform::PrefStore>(before), store.get());
}

}  // namespace

// The whole-database image a host keeps elsewhere (the browser build): taken only between
// transactions, it opens as a store file holding every save that landed, and the write count tells
// the host when a new image is due.
TEST_F(PrefStoreTest, AnImageHoldsWholeSavesAndOpensAsAStoreFile) {
    auto store = SqlitePrefStore::Open(File());
    const uint64_t fresh = store->WriteCount();
    {
        PrefTransaction save(*store);
        store->SetInt("playerLevel", 7);
        store->SetFloat("sfxVolume", 0.7f);
        EXPECT_FALSE(store->Image().has_value());  // inside the save: no half image
        // The count already rises with the writes, before the commit, so a changed count alone
        // does not mean that an image can be taken.
        EXPECT_GT(store->WriteCount(), fresh);
        save.Commit();
    }
    const uint64_t saved = store->WriteCount();
    EXPECT_EQ(store->WriteCount(), saved);  // reading moves nothing
    EXPECT_EQ(store->GetInt("playerLevel", 0), 7);
    EXPECT_EQ(store->WriteCount(), saved);

    const std::optional<std::vector<unsigned char>> image = store->Image();
    ASSERT_TRUE(image.has_value());
    // A save that fails after the image was taken does not reach it.
    {
        PrefTransaction save(*store);
        // The scope ends without Commit, so the store itself returns to 7 as well.
        store->SetInt("playerLevel", 8);
    }
    EXPECT_EQ(store->GetInt("playerLevel", 0), 7);

    const std::filesystem::path copy = dir.path / "copy" / "prefs.sqlite";
    std::filesystem::create_directories(copy.parent_path());
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Open reads it.
    std::ofstream(copy, std::ios::binary)
        .write(reinterpret_cast<const char*>(image->data()), static_cast<std::streamsize>(image->size()));
    auto restored = SqlitePrefStore::Open(copy);
    EXPECT_EQ(restored->GetInt("playerLevel", 0), 7);
    EXPECT_FLOAT_EQ(restored->GetFloat("sfxVolume", 0.0f), 0.7f);
    EXPECT_EQ(restored->Entries().size(), store->Entries().size());
}
