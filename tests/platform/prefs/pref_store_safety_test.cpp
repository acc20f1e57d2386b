// The store never loses or overwrites a save: files it cannot use are left exactly as they are, only a
// file proven damaged is moved aside (byte for byte), harmless extras are kept, and the data directory
// admits one copy of the game at a time.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/TestSupport.h"
#include "platform/device/Culture.h"
#include "platform/device/DataDirLock.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace {

using platform::SqlitePrefStore;
using testsupport::LogCapture;
using testsupport::ReadFile;
using testsupport::TempDir;

// Opens a connection of its own, apart from the store's, and closes it before returning;
// sqlite3_open creates a missing file, so this also builds a database from nothing. A failed
// ASSERT only leaves this helper, and the calling test goes on.
void Exec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// The names beside the store file that start with "prefs.sqlite.broken-".
std::vector<std::string> BrokenNames(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.sqlite.broken-")) names.push_back(name);
    }
    // A directory is listed in no set order, so the names are sorted to give the same result on
    // each run.
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `body` in a child process as an ordinary user (nobody), since root reads and writes any file;
// returns the child's exit code (0: all its checks held), or -1 when it died.
int AsOrdinaryUser(const std::function<int()>& body) {
    // The child works on a copy of the test's memory: nothing it sets or records reaches the
    // parent, failed EXPECTs included. A body therefore reports through its return value alone.
    const pid_t child = fork();
    if (child == 0) {
        // The group is dropped first, since a process that has given up root may no longer change
        // it. Exit code 90 means the drop failed; a run not started by root keeps its own user.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        // _exit ends the child without unwinding the test's frames or running exit handlers, so
        // the objects it shares by copy with the parent, such as the temporary directory, are not
        // destroyed a second time.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Each case prepares a store, takes rights away, and lets the child open it as the game would. The
// child's exit code names the first check that failed, from 1 to 5, and the parent then compares
// the file's bytes.
TEST(PrefStoreSafety, AFileThatCannotBeUsedIsLeftAsItIsAndTheGamePlaysFromMemory) {
    struct Case {
        const char* name;
        mode_t fileMode;
        mode_t dirMode;
        bool directoryInTheWay;
        bool copyReadable;  // the values can still be read, into memory
    };
    // When root runs the tests, the child is neither owner nor group, so the last octal digit
    // decides: 0644 lets it only read the file, 0555 lets it enter the directory but create
    // nothing there, and 0777 lets it do both.
    const Case cases[] = {
        {"no permission to read the file", 0000, 0777, false, false},
        {"a read-only file in a read-only directory", 0444, 0555, false, true},
        {"a read-only file in a writable directory", 0444, 0777, false, true},
        {"a read-only directory", 0644, 0555, false, true},
        {"a directory in the way", 0, 0777, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir root;
        const auto dir = root.path / "data";
        std::filesystem::create_directories(dir);
        const auto file = dir / "prefs.sqlite";
        if (c.directoryInTheWay) {
            // The directory is not empty, so finding "inside" again at the end shows that it was
            // neither replaced nor cleared out.
            std::filesystem::create_directories(file / "inside");
        } else {
            // The store closes at the end of this block, before the bytes are read and the modes
            // changed, so what is compared is the file a finished session leaves.
            auto store = SqlitePrefStore::Open(file);
            store->SetInt("playerLevel", 42);
            store->SetString("actualCash", "1234.5");
        }
        const std::string before = c.directoryInTheWay ? "" : ReadFile(file);
        if (!c.directoryInTheWay) chmod(file.c_str(), c.fileMode);
        chmod(dir.c_str(), c.dirMode);
        // The child must be able to pass through the outer directory; otherwise it could not reach
        // the data directory at all, and the cases would no longer differ.
        chmod(root.path.c_str(), 0755);

        const int result = AsOrdinaryUser([&] {
            // The capture has to be made in the child, because that is the process that logs.
            LogCapture log;
            platform::StoreOpening opening = SqlitePrefStore::OpenForGame(dir);
            if (opening.persistent || !opening.store) return 1;
            // One line in all, and it is this one: the player is told once and nothing else is
            // reported.
            if (log.lines.size() != 1 || log.Count("cannot be used") != 1) return 2;
            if (c.copyReadable && opening.store->GetInt("playerLevel", 0) != 42) return 3;
            // When the values cannot be read, the store in memory starts empty.
            if (!c.copyReadable && !opening.store->Entries().empty()) return 4;
            // The game plays on: writes land in memory.
            opening.store->SetInt("playerLevel", 43);
            if (opening.store->GetInt("playerLevel", 0) != 43) return 5;
            return 0;
        });
        EXPECT_EQ(result, 0);
        // The rights are given back before the checks, so that the directory can be listed and its
        // contents removed even when the tests do not run as root.
        chmod(dir.c_str(), 0755);
        if (c.directoryInTheWay) {
            EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
        } else {
            chmod(file.c_str(), 0644);
            EXPECT_TRUE(ReadFile(file) == before) << "the file is left exactly as it was";
        }
        EXPECT_TRUE(BrokenNames(dir).empty()) << "nothing is moved aside";
    }
}

TEST(PrefStoreSafety, HarmlessExtrasAreKeptAndATriggerIsNot) {
    struct Case {
        const char* name;
        const char* sql;
        bool kept;
    };
    // The "wipe" trigger shows the danger: after each row inserted into prefs it deletes all rows,
    // so a save would empty the store. A trigger on another table is refused as well, although
    // this one does nothing.
    const Case cases[] = {
        {"an index", "CREATE INDEX byKind ON prefs(kind)", true},
        {"a view", "CREATE VIEW texts AS SELECT key FROM prefs WHERE kind = 2", true},
        {"ANALYZE's statistics", "CREATE INDEX byKind ON prefs(kind); ANALYZE", true},
        {"a user version", "PRAGMA user_version = 7", true},
        {"one extra table", "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES ('mine')", true},
        {"a trigger on the store's table",
         "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END", false},
        {"a trigger on another table",
         "CREATE TABLE notes(text TEXT); CREATE TRIGGER t AFTER INSERT ON notes BEGIN SELECT 1; END", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir.path / "prefs.sqlite";
        { SqlitePrefStore::Open(file)->SetInt("playerLevel", 42); }
        Exec(file, c.sql);
        // Read after the extra was added, so the file moved aside must still contain the trigger
        // to match.
        const std::string before = ReadFile(file);

        LogCapture log;
        auto store = SqlitePrefStore::Open(file);
        if (c.kept) {
            EXPECT_EQ(store->GetInt("playerLevel", 0), 42);
            EXPECT_TRUE(BrokenNames(dir.path).empty());
            EXPECT_TRUE(log.lines.empty());
        } else {
            // The store opened in place of the refused file is a new one, without the old level.
            EXPECT_FALSE(store->HasKey("playerLevel"));
            const std::vector<std::string> broken = BrokenNames(dir.path);
            ASSERT_EQ(broken.size(), 1u);
            EXPECT_TRUE(ReadFile(dir.path / broken[0]) == before) << "moved aside byte for byte";
            EXPECT_EQ(log.Count("trigger"), 1u);
        }
    }
}

TEST(PrefStoreSafety, AFileMovedAsideIsByteIdenticalAndTakesOnlyTheCompanionsThatWereThere) {
    TempDir dir;
    const auto file = dir.path / "prefs.sqlite";
    // The store's columns but no key to update on: the file can only be told apart from a store when
    // the save's statements are prepared, and it must not be switched to WAL before that.
    Exec(file, "CREATE TABLE prefs(key TEXT, kind INTEGER, value); INSERT INTO prefs VALUES ('a', 0, 1)");
    // Switching a database to WAL changes bytes in its header, so a switch made before the file is
    // refused would show up in the comparison with these bytes.
    const std::string before = ReadFile(file);
    ASSERT_FALSE(std::filesystem::exists(dir.path / "prefs.sqlite-wal"));

    LogCapture log;
    auto store = SqlitePrefStore::Open(file);
    // Writing to the new store must not touch the file that was moved aside, which is read only
    // after this.
    store->SetInt("fresh", 1);
    const std::vector<std::string> broken = BrokenNames(dir.path);
    ASSERT_EQ(broken.size(), 1u) << "the main file only: no -wal or -shm was there before";
    EXPECT_TRUE(ReadFile(dir.path / broken[0]) == before);
    EXPECT_EQ(log.lines.size(), 1u);
}

// SQLite pairs a log with its database by name alone, so a new prefs.sqlite would be taken as the
// owner of this stray one. It has to be moved away before the new store is created.
TEST(PrefStoreSafety, AWriteAheadLogWithoutItsFileIsMovedAsideNotDeleted) {
    TempDir dir;
    const std::string log = std::string("a log of saves whose store is gone") + std::string(100, 'x');
    testsupport::WriteFile(dir.path / "prefs.sqlite-wal", log);
    LogCapture lines;
    auto store = SqlitePrefStore::Open(dir.path / "prefs.sqlite");
    store->SetInt("fresh", 1);
    const std::vector<std::string> broken = BrokenNames(dir.path);
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_TRUE(broken[0].ends_with("-wal"));
    EXPECT_EQ(ReadFile(dir.path / broken[0]), log);
    EXPECT_EQ(lines.lines.size(), 1u);
}

TEST(PrefStoreSafety, ALoadReadsWhileAnotherProgramHoldsTheWriteLock) {
    TempDir dir;
    const auto file = dir.path / "prefs.sqlite";
    auto store = SqlitePrefStore::Open(file);
    store->SetInt("playerLevel", 42);
    // With a short wait, a load that did ask for the write lock would fail after 50 ms rather than
    // hold up the test.
    store->SetBusyTimeout(50);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, and the 7 stays uncommitted, so the reader
    // must still see 42.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE prefs SET value = 7 WHERE key = 'playerLevel'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        platform::PrefReadTransaction read(*store);
        EXPECT_EQ(store->GetInt("playerLevel", 0), 42) << "the last committed save, read without the lock";
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

TEST(PrefStoreSafety, ValuesOfTheWrongKindAreToldApartFromMissingOnes) {
    TempDir dir;
    const auto file = dir.path / "prefs.sqlite";
    { SqlitePrefStore::Open(file)->SetInt("ok", 1); }
    // These rows bypass the store's setters. Kinds 0, 1 and 2 are looked up below as Int, Float
    // and String, and 9 is none of them. 5000000000 exceeds the 32-bit limit of 2147483647, and
    // 1e300 exceeds the largest float, about 3.4e38.
    Exec(file,
         "INSERT INTO prefs VALUES ('text', 0, 'abc'), ('wide', 0, 5000000000), ('blob', 1, x'00ff'), "
         "('huge', 1, 1e300), ('number', 2, 12), ('kind', 9, 1)");
    auto store = SqlitePrefStore::Open(file);
    using Found = platform::PrefLookup::Found;
    struct Case {
        const char* key;
        platform::PrefKind kind;
        Found found;
    };
    const Case cases[] = {
        {"ok", platform::PrefKind::Int, Found::Value},
        {"missing", platform::PrefKind::Int, Found::Missing},
        {"text", platform::PrefKind::Int, Found::OtherKind},
        {"wide", platform::PrefKind::Int, Found::OtherKind},
        {"blob", platform::PrefKind::Float, Found::OtherKind},
        {"huge", platform::PrefKind::Float, Found::OtherKind},
        {"number", platform::PrefKind::String, Found::OtherKind},
        {"kind", platform::PrefKind::Int, Found::OtherKind},
    };
    for (const Case& c : cases) {
        const platform::PrefLookup found = store->Lookup(c.key, c.kind);
        EXPECT_EQ(found.found, c.found) << c.key;
        // A value that is there but does not fit comes with a text about what is stored, so a
        // caller can report it.
        if (c.found == Found::OtherKind) {
            EXPECT_FALSE(found.stored.empty()) << c.key;
        }
    }
    // The getter falls back to the default instead of cutting the number down: 5000000000 kept to
    // 32 bits would read as 705032704.
    EXPECT_EQ(store->GetInt("wide", -1), -1);
    EXPECT_EQ(store->GetFloat("huge", 0.5f), 0.5f);
}

TEST(DataDirLock, OneHolderAtATimeAndAKilledHolderFreesTheDirectory) {
    TempDir dir;
    using Outcome = platform::DataDirLock::Outcome;
    Outcome outcome = Outcome::Unavailable;
    std::string detail;
    auto first = platform::DataDirLock::Acquire(dir.path, outcome, detail);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(outcome, Outcome::Held);
    // The second attempt comes from the same process, so the lock must also exclude its own holder
    // and not just other programs.
    EXPECT_EQ(platform::DataDirLock::Acquire(dir.path, outcome, detail), nullptr);
    EXPECT_EQ(outcome, Outcome::HeldElsewhere);
    first.reset();
    // The lock taken here is a temporary, released at the end of the statement. The directory must
    // be free before the fork, or the child could not take it.
    EXPECT_NE(platform::DataDirLock::Acquire(dir.path, outcome, detail), nullptr);

    // A holder killed outright never blocks the next start.
    int ready[2];
    // The pipe sets the order: the parent's read waits until the child has tried for the lock and
    // sent 1 for held or 0 for refused.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        Outcome childOutcome = Outcome::Unavailable;
        std::string childDetail;
        auto held = platform::DataDirLock::Acquire(dir.path, childOutcome, childDetail);
        const char byte = held ? 1 : 0;
        if (write(ready[1], &byte, 1) != 1) _exit(2);
        // The child keeps the lock until it is killed. SIGKILL runs no destructor, so only the
        // system can release it.
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 1);
    EXPECT_EQ(platform::DataDirLock::Acquire(dir.path, outcome, detail), nullptr);
    EXPECT_EQ(outcome, Outcome::HeldElsewhere);
    kill(child, SIGKILL);
    // kill returns before the child is necessarily gone. Once waitpid has collected it, its
    // descriptors are closed and the next attempt cannot race with its end.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_NE(platform::DataDirLock::Acquire(dir.path, outcome, detail), nullptr);
    EXPECT_EQ(outcome, Outcome::Held);
}

TEST(DataDirLock, ALockFileThatIsThereButCannotBeLockedIsNoLicenceToPlayUnlocked) {
    using Outcome = platform::DataDirLock::Outcome;
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> prepare;  // given the lock file's path
        mode_t dirMode;
        Outcome expected;
    };
    // Unusable means that something stands in the lock file's place and cannot be locked;
    // Unavailable means there is no file and none can be made. Read access is enough to hold the
    // lock, as the 0444 case shows. The link points to a name that does not exist, so following it
    // could create and lock a different file.
    const Case cases[] = {
        {"a directory in its place", [](const auto& lock) { std::filesystem::create_directory(lock); }, 0777,
         Outcome::Unusable},
        {"an unreadable file",
         [](const auto& lock) {
             std::ofstream(lock) << "";
             chmod(lock.c_str(), 0000);
         },
         0777, Outcome::Unusable},
        {"a link in its place",
         [](const auto& lock) { std::filesystem::create_symlink(lock.parent_path() / "elsewhere", lock); },
         0777, Outcome::Unusable},
        {"a file that can only be read",
         [](const auto& lock) {
             std::ofstream(lock) << "";
             chmod(lock.c_str(), 0444);
         },
         0777, Outcome::Held},
        {"no file, in a read-only directory", [](const auto&) {}, 0555, Outcome::Unavailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir root;
        const auto dir = root.path / "data";
        std::filesystem::create_directories(dir);
        // The lock file's place is prepared while the directory can still be written, before
        // dirMode takes that away.
        c.prepare(dir / platform::DataDirLock::fileName);
        chmod(dir.c_str(), c.dirMode);
        chmod(root.path.c_str(), 0755);
        const int result = AsOrdinaryUser([&] {
            // Starts as Held, so in the cases that expect a refusal an outcome left unset is
            // noticed.
            Outcome outcome = Outcome::Held;
            std::string detail;
            auto lock = platform::DataDirLock::Acquire(dir, outcome, detail);
            // Codes from 10 up carry the outcome that came instead; 2 means the pointer and the
            // outcome disagree, and 3 that the explanation does not name the lock file.
            if (outcome != c.expected) return 10 + static_cast<int>(outcome);
            if ((lock != nullptr) != (c.expected == Outcome::Held)) return 2;
            if (c.expected != Outcome::Held &&
                detail.find(platform::DataDirLock::fileName) == std::string::npos)
                return 3;
            return 0;
        });
        EXPECT_EQ(result, 0);
        chmod(dir.c_str(), 0755);
    }
}

// The largest double is about 1.7976931348623157E+308. Rounded to 15 digits it becomes
// 1.79769313486232E+308, slightly above the range, so a strict parser would refuse the game's own
// text.
TEST(LargestDoubles, TheLargestMoneyTheGameWritesReadsBackAsTheLargestDouble) {
    const platform::Culture invariant;
    const platform::Culture german = platform::Culture::FromLocaleName("de_DE.UTF-8");
    const double largest = std::numeric_limits<double>::max();
    EXPECT_EQ(invariant.FormatGeneral(largest), "1.79769313486232E+308");
    struct Case {
        const platform::Culture* culture;
        const char* text;
        std::optional<double> value;
    };
    // Only the rounded form of the limit is brought back to the largest double, however it is
    // spelled: 179769313486232E+294 is the same number with the point moved 14 places. One more in
    // the last digit, ...233E+308, is already out of range and gives no value.
    const Case cases[] = {
        {&invariant, "1.79769313486232E+308", largest},
        {&invariant, "-1.79769313486232E+308", -largest},
        {&german, "1,79769313486232E+308", largest},
        {&invariant, "179769313486232E+294", largest},
        {&invariant, "1.7976931348623157E+308", largest},
        {&invariant, "1.79769313486233E+308", std::nullopt},
        {&invariant, "1E+309", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(c.culture->ParseNumber(c.text), c.value) << c.text;
    EXPECT_EQ(german.ParseNumber(german.FormatGeneral(-largest)), -largest);
}

}  // namespace
