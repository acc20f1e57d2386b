#include "platform/prefs/SqlitePrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "platform/sqlite/SqliteHandles.h"
#include "platform/sqlite/StoreFiles.h"

namespace platform {
namespace {

// Kind codes of the kind column; part of the file format.
constexpr int kindInt = 0;
constexpr int kindFloat = 1;
constexpr int kindString = 2;

using sqlite::busyTimeoutMs;
using sqlite::companions;
using sqlite::CompanionsFound;
using sqlite::Db;
using sqlite::FindCompanions;
using sqlite::HeaderFault;
using sqlite::Statement;
using sqlite::StatementUse;
using sqlite::WithSuffix;

// Whether another connection holds the file locked, which says nothing about its content.
bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A failure while opening; `unreadable` tells whether the file's content is at fault (not a database,
// damaged, or a database of some other program), which is when moving it aside helps; `busy`, whether
// another connection holds the file locked (IsBusy).
class OpenFailure : public PrefStoreError {
  public:
    OpenFailure(const std::string& what, bool isUnreadable, int rc = SQLITE_OK)
        : PrefStoreError(what, IsBusy(rc)), unreadable(isUnreadable && !IsBusy(rc)) {}
    bool unreadable;
};

bool IsContentFault(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ErrorText(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (text.empty()) text = sqlite3_errstr(rc);
    return text;
}

std::string Quoted(std::string_view key) {
    std::string text = "\"";
    text += key;
    text += '"';
    return text;
}

}  // namespace

struct SqlitePrefStore::Impl {
    std::filesystem::path file;
    Db db;  // declared before the statements, so they are finalized first
    Statement hasKey;
    Statement get;
    Statement set;
    Statement remove;
    Statement list;
    Statement begin;
    Statement commit;
    Statement rollback;

    Statement beginRead;
    bool reading = false;

    // A store in memory standing in for this file while another program held it busy at start-up; the
    // next save tries the file again and, once it is free, carries this store's content into it.
    std::filesystem::path waitingFor;
    // The file's "prefs_quarantine" is not the store's table: rows kept aside go to a dated copy.
    bool foreignQuarantine = false;

    [[noreturn]] void Fail(std::string_view what, int rc) const {
        throw PrefStoreError(std::string(what) + ": " + ErrorText(db.get(), rc), IsBusy(rc));
    }
};

namespace {

void Exec(sqlite3* db, const char* sql, bool contentStep) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return;
    std::string text = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    throw OpenFailure(text, IsContentFault(rc) || (contentStep && (rc & 0xff) == SQLITE_ERROR), rc);
}

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Statement statement(raw);
    // A prepare that fails on an existing file means its tables are not ours (or are damaged).
    if (rc != SQLITE_OK)
        throw OpenFailure(ErrorText(db, rc), IsContentFault(rc) || (rc & 0xff) == SQLITE_ERROR, rc);
    return statement;
}

std::string QueryText(sqlite3* db, const char* sql) {
    Statement statement = Prepare(db, sql);
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        return text ? text : "";
    }
    if (rc == SQLITE_DONE) return "";
    throw OpenFailure(ErrorText(db, rc), IsContentFault(rc), rc);
}

// The column names of `table`, each followed by a space ("key kind value ").
std::string ColumnNames(sqlite3* db, const char* table) {
    Statement columns = Prepare(db, "SELECT name FROM pragma_table_info(?1) ORDER BY cid");
    sqlite3_bind_text(columns.get(), 1, table, -1, SQLITE_STATIC);
    std::string found;
    for (int rc; (rc = sqlite3_step(columns.get())) != SQLITE_DONE;) {
        if (rc != SQLITE_ROW) throw OpenFailure(ErrorText(db, rc), IsContentFault(rc), rc);
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0));
        found += name ? name : "";
        found += ' ';
    }
    return found;
}

// Whether the file can serve as the store without changing what a save does. Harmless extras are fine
// (an index, a view, ANALYZE's sqlite_stat tables, user_version, another table beside the store's); a
// trigger is not, since it could rewrite or refuse what a save writes, and neither is a "prefs" that is
// not the store's table. A file with tables but none of ours belongs to another program.
//
// Returns whether the file's "prefs_quarantine" is foreign.
bool CheckSchema(sqlite3* db) {
    Statement objects = Prepare(db, "SELECT type, name FROM sqlite_master ORDER BY name");
    bool hasPrefs = false;
    bool hasOtherTable = false;
    bool foreignQuarantine = false;
    for (int rc; (rc = sqlite3_step(objects.get())) != SQLITE_DONE;) {
        if (rc != SQLITE_ROW) throw OpenFailure(ErrorText(db, rc), IsContentFault(rc), rc);
        const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(objects.get(), 0));
        const auto* nameText = reinterpret_cast<const char*>(sqlite3_column_text(objects.get(), 1));
        const std::string_view type = typeText ? typeText : "";
        const std::string_view name = nameText ? nameText : "";
        if (type == "trigger") {
            throw OpenFailure("the file holds a trigger (\"" + std::string(name) +
                                  "\"), which would change what a save does",
                              true);
        }
        if (name == "prefs") {
            if (type != "table")
                throw OpenFailure("the file's \"prefs\" is a " + std::string(type) + ", not a table", true);
            hasPrefs = true;
        } else if (name == "prefs_quarantine") {
            // Of another shape (a view, other columns), it is kept as it is, and the rows a save keeps
            // aside go to a dated copy of the file instead.
            foreignQuarantine =
                type != "table" || ColumnNames(db, "prefs_quarantine") != "key kind value time ";
        } else if (type == "table" && !name.starts_with("sqlite_")) {
            hasOtherTable = true;
        }
    }
    if (!hasPrefs) {
        if (hasOtherTable) throw OpenFailure("the file holds tables of another program", true);
        return foreignQuarantine;
    }
    if (ColumnNames(db, "prefs") != "key kind value ") {
        throw OpenFailure("the file holds tables of another program", true);
    }
    return foreignQuarantine;
}

std::unique_ptr<SqlitePrefStore::Impl> Connect(const std::filesystem::path& file, bool inMemory,
                                               int busyMs = busyTimeoutMs) {
    if (!inMemory) {
        if (auto fault = HeaderFault(file)) throw OpenFailure(*fault, true);
    }
    auto impl = std::make_unique<SqlitePrefStore::Impl>();
    impl->file = file;
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | (inMemory ? SQLITE_OPEN_MEMORY : 0);
    const int rc = sqlite3_open_v2(inMemory ? ":memory:" : file.c_str(), &raw, flags, nullptr);
    impl->db.reset(raw);
    if (rc != SQLITE_OK) throw OpenFailure(ErrorText(raw, rc), IsContentFault(rc), rc);
    sqlite3* db = raw;
    // SQLite falls back to reading only when the file cannot be written (its permissions, a read-only
    // disk); such a store would refuse every save.
    if (!inMemory && sqlite3_db_readonly(db, "main") == 1) throw OpenFailure("the file is read-only", false);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyMs);

    if (!inMemory) {
        // Until the file has passed its checks, closing must not fold the write-ahead log into it (nor
        // remove the log): a file that fails is moved aside exactly as it was found.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        const std::string check = QueryText(db, "PRAGMA quick_check");
        if (check != "ok") throw OpenFailure("damaged: " + check, true);
        impl->foreignQuarantine = CheckSchema(db);
    }
    // No CHECK on the kind: a constraint that can abort makes SQLite keep a statement journal for every
    // write, which costs twenty times the write itself. Only this module writes the column, and every
    // read checks it.
    Exec(db,
         "CREATE TABLE IF NOT EXISTS prefs("
         "key TEXT PRIMARY KEY NOT NULL, "
         "kind INTEGER NOT NULL, "
         "value) WITHOUT ROWID",
         true);

    // Every statement is prepared before the file is switched to WAL: a file whose table cannot serve
    // them fails here and is moved aside exactly as it was found.
    impl->hasKey = Prepare(db, "SELECT 1 FROM prefs WHERE key = ?1");
    impl->get = Prepare(db, "SELECT kind, value FROM prefs WHERE key = ?1");
    impl->set = Prepare(db,
                        "INSERT INTO prefs(key, kind, value) VALUES (?1, ?2, ?3) "
                        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    impl->remove = Prepare(db, "DELETE FROM prefs WHERE key = ?1");
    impl->list = Prepare(db, "SELECT key, kind, value FROM prefs ORDER BY key");
    impl->begin = Prepare(db, "BEGIN IMMEDIATE");
    impl->beginRead = Prepare(db, "BEGIN DEFERRED");
    impl->commit = Prepare(db, "COMMIT");
    impl->rollback = Prepare(db, "ROLLBACK");

    if (!inMemory) {
        const std::string mode = QueryText(db, "PRAGMA journal_mode=WAL");
        if (mode != "wal") {
            engine::LogWarning("Preference store " + file.string() + " runs in journal mode \"" + mode +
                               "\" (this file system does not offer WAL)");
        }
        Exec(db, "PRAGMA synchronous=NORMAL", false);
    }
    if (!inMemory) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    return impl;
}

// A dated name beside `file` for a store file moved aside.
std::filesystem::path FreeBrokenName(const std::filesystem::path& file) {
    return sqlite::FreeDatedName(file, "broken");
}

// Moves a broken store file aside under a dated name, byte for byte as it was found, with the companions
// that were there before (`before`). Nothing is deleted but what the failed attempt itself created.
std::filesystem::path MoveAside(const std::filesystem::path& file, const CompanionsFound& before) {
    const std::filesystem::path target = FreeBrokenName(file);
    std::error_code error;
    std::filesystem::rename(file, target, error);
    if (error) {
        throw PrefStoreError("cannot move the unreadable preference store " + file.string() +
                             " aside: " + error.message());
    }
    for (size_t i = 0; i < std::size(companions); ++i) {
        const auto from = WithSuffix(file, companions[i]);
        if (before.present[i]) {
            std::filesystem::rename(from, WithSuffix(target, companions[i]), error);
        } else {
            std::filesystem::remove(from, error);
        }
    }
    return target;
}

// A write-ahead log (and its index) without the database it belongs to is moved aside, never deleted.
void MoveOrphanLogAside(const std::filesystem::path& file) {
    if (const auto movedTo = sqlite::MoveOrphanLogAside(file)) {
        engine::LogError("Preference store " + file.string() +
                         " was missing but its write-ahead log was there; moved the log aside to " +
                         movedTo->string() + " and started a fresh store");
    }
}

// Whether the file can be read at all; what keeps it from being read is no proof that it is damaged.
void CheckReadable(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (error || !std::filesystem::exists(status)) return;  // missing: a fresh store is created
    if (std::filesystem::is_directory(status)) throw PrefStoreError("a directory is in the way");
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw PrefStoreError(std::strerror(errno));
    ::close(fd);
}

}  // namespace

SqlitePrefStore::SqlitePrefStore(std::unique_ptr<Impl> state) : impl(std::move(state)) {}

SqlitePrefStore::~SqlitePrefStore() {
    if (impl && InTransaction()) RollbackOutermost();
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::Open(const std::filesystem::path& file) {
    return OpenWaiting(file, busyTimeoutMs);
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::OpenWaiting(const std::filesystem::path& file, int busyMs) {
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        throw PrefStoreError("cannot create the data directory " + file.parent_path().string() + ": " +
                             error.message());
    }
    try {
        CheckReadable(file);
        // The write-ahead log and its index live beside the file; a directory that takes no new file
        // makes every save fail.
        const std::filesystem::path dir =
            file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
        if (::access(dir.c_str(), W_OK) != 0)
            throw PrefStoreError(std::string("its directory cannot be written: ") + std::strerror(errno));
    } catch (const PrefStoreError& failure) {
        throw PrefStoreError("cannot open the preference store " + file.string() + ": " + failure.what());
    }
    MoveOrphanLogAside(file);
    const CompanionsFound before = FindCompanions(file);
    try {
        return std::unique_ptr<SqlitePrefStore>(new SqlitePrefStore(Connect(file, false, busyMs)));
    } catch (const OpenFailure& failure) {
        if (!failure.unreadable) {
            throw PrefStoreError("cannot open the preference store " + file.string() + ": " + failure.what(),
                                 failure.busy());
        }
        // Connect has closed the file again (its handle died with the exception).
        const std::filesystem::path movedTo = MoveAside(file, before);
        engine::LogError("Preference store " + file.string() + " could not be read (" + failure.what() +
                         "); moved it aside to " + movedTo.string() + " and started a fresh store");
    }
    try {
        return std::unique_ptr<SqlitePrefStore>(new SqlitePrefStore(Connect(file, false, busyMs)));
    } catch (const OpenFailure& failure) {
        throw PrefStoreError(
            "cannot create a fresh preference store " + file.string() + ": " + failure.what(),
            failure.busy());
    }
}

StoreOpening SqlitePrefStore::OpenForGame(const std::filesystem::path& dataDir, int busyWaitMs) {
    const std::filesystem::path file = dataDir / fileName;
    const CompanionsFound before = FindCompanions(file);
    // A failed attempt may have left an empty log or an index beside the file; the file is left as found.
    auto removeWhatAttemptsMade = [&] {
        for (size_t i = 0; i < std::size(companions); ++i) {
            const auto made = WithSuffix(file, companions[i]);
            std::error_code ignored;
            if (!before.present[i] &&
                (companions[i] == "-shm" || std::filesystem::file_size(made, ignored) == 0))
                std::filesystem::remove(made, ignored);
        }
    };
    StoreOpening opening;
    bool busy = false;
    // Another program holding the file (a backup, a viewer) usually lets go within moments: it is waited
    // for, in short steps, as long as `busyWaitMs`. A busy file is not a damaged one.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyWaitMs);
    for (;;) {
        try {
            opening.store = OpenWaiting(file, std::min(busyWaitMs, 250));
            opening.persistent = true;
            return opening;
        } catch (const PrefStoreError& failure) {
            opening.reason = failure.what();
            busy = failure.busy();
        }
        if (!busy || std::chrono::steady_clock::now() >= giveUp) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // What can still be read is played with, from memory.
    removeWhatAttemptsMade();
    std::string copyProblem;
    opening.store = OpenInMemoryCopyOf(file, copyProblem);
    removeWhatAttemptsMade();
    const bool copied = copyProblem.empty();
    if (busy && copied) {
        // The copy holds the file's progress: once the file is free, a save carries it (and this run's
        // changes) into the file.
        opening.store->impl->waitingFor = file;
        engine::LogError("The preference store " + file.string() + " is held by another program (" +
                         opening.reason +
                         "); playing on with a copy of it in memory, and the next save once the file is free "
                         "goes to it");
        return opening;
    }
    if (!opening.store) opening.store = OpenInMemory();
    engine::LogError("The preference store " + file.string() + " cannot be used (" + opening.reason +
                     "); playing on with " +
                     (copied ? "a copy of it in memory" : "an empty store in memory (" + copyProblem + ")") +
                     ", and nothing is saved over it this run");
    return opening;
}

bool SqlitePrefStore::WaitingForFile() const {
    return !impl->waitingFor.empty();
}

void SqlitePrefStore::TryTheFileAgain() {
    const std::filesystem::path file = impl->waitingFor;
    std::unique_ptr<SqlitePrefStore> opened;
    try {
        opened = OpenWaiting(file, 100);
    } catch (const PrefStoreError& failure) {
        if (failure.busy()) return;  // still held: this save stays in memory, the next one tries again
        impl->waitingFor.clear();
        engine::LogError("The preference store " + file.string() + " is free again but cannot be used (" +
                         failure.what() + "); nothing is saved over it this run");
        return;
    }
    // The file takes this store's content whole: what it held at start-up, with every write since.
    sqlite3_backup* backup = sqlite3_backup_init(opened->impl->db.get(), "main", impl->db.get(), "main");
    int rc = backup != nullptr ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(opened->impl->db.get());
    if (backup != nullptr) sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        if (IsBusy(rc)) return;
        impl->waitingFor.clear();
        engine::LogError("The preference store " + file.string() + " cannot take this run's saves (" +
                         sqlite3_errstr(rc) + "); nothing is saved over it this run");
        return;
    }
    std::swap(impl, opened->impl);
    engine::LogInfo("The preference store " + file.string() + " is free again; this run saves to it");
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::OpenInMemoryCopyOf(const std::filesystem::path& file,
                                                                     std::string& problem) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        problem = "no file to read";
        return nullptr;
    }
    // A store in WAL mode needs its index beside it even to be read; where none exists and none can be
    // made (a read-only directory) and no log is there either, the file alone holds every save and is
    // read as unchanging.
    const auto logSize = std::filesystem::file_size(WithSuffix(file, "-wal"), error);
    const bool logPresent = !error && logSize > 0;
    error.clear();
    Db source;
    int rc = SQLITE_OK;
    std::string check;
    for (const char* mode : {"?mode=ro", "?mode=ro&immutable=1"}) {
        if (std::string_view(mode).find("immutable") != std::string_view::npos && logPresent) break;
        source.reset();  // one connection at a time: SQLite shares a file's state between connections
        sqlite3* raw = nullptr;
        const std::string uri = "file:" + file.string() + mode;
        rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        source.reset(raw);
        if (rc != SQLITE_OK) continue;
        sqlite3_busy_timeout(raw, busyTimeoutMs);
        try {
            check = QueryText(raw, "PRAGMA quick_check");
            break;
        } catch (const PrefStoreError& failure) {
            problem = failure.what();
            rc = SQLITE_CANTOPEN;
        }
    }
    if (rc != SQLITE_OK) {
        if (problem.empty()) problem = ErrorText(source.get(), rc);
        return nullptr;
    }
    problem.clear();
    sqlite3* raw = source.get();
    std::unique_ptr<SqlitePrefStore> copy;
    try {
        if (check != "ok") {
            problem = "damaged: " + check;
            return nullptr;
        }
        const bool foreignQuarantine = CheckSchema(raw);
        copy = OpenInMemory();
        copy->impl->foreignQuarantine = foreignQuarantine;
    } catch (const PrefStoreError& failure) {
        problem = failure.what();
        return nullptr;
    }
    sqlite3_backup* backup = sqlite3_backup_init(copy->impl->db.get(), "main", raw, "main");
    if (backup == nullptr) {
        problem = ErrorText(copy->impl->db.get(), SQLITE_ERROR);
        return nullptr;
    }
    rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        problem = sqlite3_errstr(rc);
        return nullptr;
    }
    return copy;
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::OpenInDataDir(const std::filesystem::path& dataDir) {
    return Open(dataDir / fileName);
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::OpenInMemory() {
    try {
        return std::unique_ptr<SqlitePrefStore>(new SqlitePrefStore(Connect({}, true)));
    } catch (const OpenFailure& failure) {
        throw PrefStoreError(std::string("cannot create a preference store in memory: ") + failure.what());
    }
}

const std::filesystem::path& SqlitePrefStore::File() const {
    return impl->file;
}

namespace {

std::string Clipped(std::string_view text) {
    constexpr size_t shown = 40;
    std::string clipped(text.substr(0, shown));
    if (text.size() > shown) clipped += "...";
    return clipped;
}

// What a row holds, in words, for the log line of a value of the wrong kind.
std::string DescribeRow(sqlite3_stmt* stmt) {
    const int kind = sqlite3_column_int(stmt, 0);
    const char* kindName = kind == kindInt      ? "int"
                           : kind == kindFloat  ? "float"
                           : kind == kindString ? "string"
                                                : nullptr;
    std::string text = kindName ? std::string("a ") + kindName + " row holding "
                                : "a row of unknown kind " + std::to_string(kind) + " holding ";
    switch (sqlite3_column_type(stmt, 1)) {
        case SQLITE_INTEGER:
            return text + "the integer " + std::to_string(sqlite3_column_int64(stmt, 1));
        case SQLITE_FLOAT: {
            char number[40];
            std::snprintf(number, sizeof number, "%.17g", sqlite3_column_double(stmt, 1));
            return text + "the number " + number;
        }
        case SQLITE_TEXT: {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            return text + "the text \"" +
                   Clipped(std::string_view(value ? value : "",
                                            static_cast<size_t>(sqlite3_column_bytes(stmt, 1)))) +
                   "\"";
        }
        case SQLITE_BLOB:
            return text + "a blob of " + std::to_string(sqlite3_column_bytes(stmt, 1)) + " bytes";
        default:
            return text + "no value";
    }
}

}  // namespace

PrefLookup SqlitePrefStore::Lookup(std::string_view key, PrefKind kind) const {
    StatementUse use(impl->get);
    use.BindText(1, key);
    const int rc = use.Step();
    PrefLookup result;
    if (rc == SQLITE_DONE) return result;
    if (rc != SQLITE_ROW) impl->Fail("cannot read " + Quoted(key), rc);
    const int storedKind = sqlite3_column_int(use.stmt, 0);
    const int type = sqlite3_column_type(use.stmt, 1);
    result.found = PrefLookup::Found::Value;
    switch (kind) {
        case PrefKind::Int:
            if (storedKind == kindInt && type == SQLITE_INTEGER) {
                const sqlite3_int64 value = sqlite3_column_int64(use.stmt, 1);
                if (value >= std::numeric_limits<int32_t>::min() &&
                    value <= std::numeric_limits<int32_t>::max()) {
                    result.value = static_cast<int32_t>(value);
                    return result;
                }
            }
            break;
        case PrefKind::Float:
            if (storedKind == kindFloat) {
                // SQLite keeps no NaN: a NaN float is stored as NULL.
                if (type == SQLITE_NULL) {
                    result.value = std::numeric_limits<float>::quiet_NaN();
                    return result;
                }
                if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
                    const double value = sqlite3_column_double(use.stmt, 1);
                    // A finite number beyond the float range has no float to become.
                    if (!std::isfinite(value) || std::fabs(value) <= std::numeric_limits<float>::max()) {
                        result.value = static_cast<float>(value);
                        return result;
                    }
                }
            }
            break;
        case PrefKind::String:
            if (storedKind == kindString && type == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(use.stmt, 1));
                result.value = std::string(text, static_cast<size_t>(sqlite3_column_bytes(use.stmt, 1)));
                return result;
            }
            break;
    }
    result.found = PrefLookup::Found::OtherKind;
    result.stored = DescribeRow(use.stmt);
    return result;
}

bool SqlitePrefStore::HasKey(std::string_view key) const {
    StatementUse use(impl->hasKey);
    use.BindText(1, key);
    const int rc = use.Step();
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    impl->Fail("cannot read " + Quoted(key), rc);
}

int32_t SqlitePrefStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const PrefLookup found = Lookup(key, PrefKind::Int);
    return found.found == PrefLookup::Found::Value ? std::get<int32_t>(found.value) : defaultValue;
}

float SqlitePrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const PrefLookup found = Lookup(key, PrefKind::Float);
    return found.found == PrefLookup::Found::Value ? std::get<float>(found.value) : defaultValue;
}

std::string SqlitePrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    PrefLookup found = Lookup(key, PrefKind::String);
    return found.found == PrefLookup::Found::Value ? std::get<std::string>(std::move(found.value))
                                                   : std::string(defaultValue);
}

namespace {

template <typename Bind>
void Write(SqlitePrefStore::Impl& impl, std::string_view key, int kind, Bind bindValue, bool failedBefore,
           auto markFailed) {
    if (failedBefore) {
        throw PrefStoreError("cannot write " + Quoted(key) +
                             ": an earlier write in this transaction was refused");
    }
    StatementUse use(impl.set);
    use.BindText(1, key);
    use.BindInt(2, kind);
    bindValue(use);
    const int rc = use.Step();
    if (rc == SQLITE_DONE) return;
    markFailed();
    impl.Fail("cannot write " + Quoted(key), rc);
}

}  // namespace

void SqlitePrefStore::SetInt(std::string_view key, int32_t value) {
    Write(
        *impl, key, kindInt, [&](StatementUse& use) { use.BindInt(3, value); },
        InTransaction() && TransactionFailed(), [this] { MarkTransactionFailed(); });
}

void SqlitePrefStore::SetFloat(std::string_view key, float value) {
    Write(
        *impl, key, kindFloat,
        [&](StatementUse& use) {
            if (std::isnan(value)) {
                use.BindNull(3);
            } else {
                use.BindDouble(3, static_cast<double>(value));
            }
        },
        InTransaction() && TransactionFailed(), [this] { MarkTransactionFailed(); });
}

void SqlitePrefStore::SetString(std::string_view key, std::string_view value) {
    Write(
        *impl, key, kindString, [&](StatementUse& use) { use.BindText(3, value); },
        InTransaction() && TransactionFailed(), [this] { MarkTransactionFailed(); });
}

void SqlitePrefStore::DeleteKey(std::string_view key) {
    if (InTransaction() && TransactionFailed()) {
        throw PrefStoreError("cannot delete " + Quoted(key) +
                             ": an earlier write in this transaction was refused");
    }
    StatementUse use(impl->remove);
    use.BindText(1, key);
    const int rc = use.Step();
    if (rc == SQLITE_DONE) return;
    MarkTransactionFailed();
    impl->Fail("cannot delete " + Quoted(key), rc);
}

std::vector<PrefEntry> SqlitePrefStore::Entries() const {
    std::vector<PrefEntry> entries;
    StatementUse use(impl->list);
    for (;;) {
        const int rc = use.Step();
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) impl->Fail("cannot list the preference store", rc);
        PrefEntry entry;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(use.stmt, 0));
        entry.key.assign(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(use.stmt, 0)));
        const int type = sqlite3_column_type(use.stmt, 2);
        switch (sqlite3_column_int(use.stmt, 1)) {
            case kindInt:
                entry.value = static_cast<int32_t>(sqlite3_column_int64(use.stmt, 2));
                break;
            case kindFloat:
                entry.value = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                  : static_cast<float>(sqlite3_column_double(use.stmt, 2));
                break;
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(use.stmt, 2));
                entry.value =
                    std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(use.stmt, 2)));
                break;
            }
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

void SqlitePrefStore::Quarantine(const std::vector<std::string>& keys, int64_t timeSeconds) {
    if (keys.empty()) return;
    if (InTransaction() && TransactionFailed()) {
        throw PrefStoreError(
            "cannot keep stored rows aside: an earlier write in this transaction was refused");
    }
    sqlite3* db = impl->db.get();
    if (impl->foreignQuarantine) {
        KeepAsideInACopy(keys);
        return;
    }
    char* message = nullptr;
    int rc = sqlite3_exec(db,
                          "CREATE TABLE IF NOT EXISTS prefs_quarantine("
                          "key TEXT NOT NULL, kind INTEGER, value, time INTEGER NOT NULL)",
                          nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK) {
        MarkTransactionFailed();
        impl->Fail("cannot keep stored rows aside", rc);
    }
    Statement copy;
    {
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v2(db,
                                "INSERT INTO prefs_quarantine(key, kind, value, time) "
                                "SELECT key, kind, value, ?2 FROM prefs WHERE key = ?1",
                                -1, &raw, nullptr);
        copy.reset(raw);
    }
    if (rc != SQLITE_OK) {
        MarkTransactionFailed();
        impl->Fail("cannot keep stored rows aside", rc);
    }
    for (const std::string& key : keys) {
        StatementUse use(copy);
        use.BindText(1, key);
        use.BindInt(2, timeSeconds);
        rc = use.Step();
        if (rc != SQLITE_DONE) {
            MarkTransactionFailed();
            impl->Fail("cannot keep " + Quoted(key) + " aside", rc);
        }
    }
}

void SqlitePrefStore::KeepAsideInACopy(const std::vector<std::string>& keys) {
    std::string names;
    for (const std::string& key : keys) names += (names.empty() ? "" : ", ") + Quoted(key);
    if (impl->file.empty()) {
        engine::LogError(
            "The preference store's \"prefs_quarantine\" is not the game's, and this store in memory "
            "has no file to copy; the stored rows of " +
            names + " are not kept aside");
        return;
    }
    // The save's transaction has written nothing yet; a reader of its own (which the transaction does not
    // block) copies the file as last committed, so the copy holds the rows as they were found.
    const std::filesystem::path target = sqlite::FreeDatedName(impl->file, "quarantine");
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(impl->file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Db source(raw);
    raw = nullptr;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(source.get(), busyTimeoutMs);
        rc = sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    Db copy(raw);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source.get(), "main");
        rc = backup != nullptr ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(copy.get());
        if (backup != nullptr) sqlite3_backup_finish(backup);
    }
    copy.reset();
    source.reset();
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        std::error_code ignored;
        std::filesystem::remove(target, ignored);
        MarkTransactionFailed();
        throw PrefStoreError("cannot keep stored rows aside in a copy of the store: " +
                             std::string(sqlite3_errstr(rc)));
    }
    engine::LogWarning(
        "The preference store's \"prefs_quarantine\" is not the game's and is left as it is; "
        "the stored rows of " +
        names + " are kept in a copy of the store, " + target.string());
}

std::vector<PrefStore::QuarantinedRow> SqlitePrefStore::QuarantinedRows() const {
    std::vector<QuarantinedRow> rows;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(impl->db.get(),
                           "SELECT key, kind, value, time FROM prefs_quarantine ORDER BY rowid", -1, &raw,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return rows;  // no quarantine yet
    }
    Statement list(raw);
    while (sqlite3_step(raw) == SQLITE_ROW) {
        QuarantinedRow row;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        row.key = key ? key : "";
        row.kind = sqlite3_column_int64(raw, 1);
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(raw, 2));
        row.value.assign(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(raw, 2)));
        row.time = sqlite3_column_int64(raw, 3);
        rows.push_back(std::move(row));
    }
    return rows;
}

void SqlitePrefStore::SetBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(impl->db.get(), milliseconds);
}

uint64_t SqlitePrefStore::WriteCount() const {
    return static_cast<uint64_t>(sqlite3_total_changes64(impl->db.get()));
}

std::optional<std::vector<unsigned char>> SqlitePrefStore::Image() const {
    sqlite3* db = impl->db.get();
    if (!sqlite3_get_autocommit(db)) return std::nullopt;
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
    if (bytes == nullptr) return std::nullopt;
    std::vector<unsigned char> image(bytes, bytes + size);
    sqlite3_free(bytes);
    return image;
}

void SqlitePrefStore::BeginRead() {
    // Inside a write transaction the reads see it already; a read view cannot nest in it.
    if (InTransaction() || impl->reading) return;
    StatementUse use(impl->beginRead);
    const int rc = use.Step();
    if (rc != SQLITE_DONE) impl->Fail("cannot begin reading", rc);
    impl->reading = true;
}

void SqlitePrefStore::EndRead() noexcept {
    if (!impl->reading) return;
    impl->reading = false;
    if (sqlite3_get_autocommit(impl->db.get())) return;
    StatementUse use(impl->rollback);
    use.Step();
}

void SqlitePrefStore::BeginOutermost() {
    if (!impl->waitingFor.empty() && !impl->reading) TryTheFileAgain();
    StatementUse use(impl->begin);
    const int rc = use.Step();
    if (rc != SQLITE_DONE) impl->Fail("cannot begin a transaction", rc);
}

void SqlitePrefStore::CommitOutermost() {
    int rc = SQLITE_DONE;
    {
        StatementUse use(impl->commit);
        rc = use.Step();
    }
    if (rc == SQLITE_DONE) return;
    // A commit that fails (the disk is full, the file is locked) leaves the transaction open: end it, so
    // that none of its writes land later by accident.
    const std::string message = ErrorText(impl->db.get(), rc);
    RollbackOutermost();
    throw PrefStoreError("cannot commit the transaction, rolled back: " + message);
}

void SqlitePrefStore::RollbackOutermost() noexcept {
    // SQLite may already have rolled back by itself after an I/O error; then there is nothing left to end.
    if (sqlite3_get_autocommit(impl->db.get())) return;
    StatementUse use(impl->rollback);
    use.Step();
}

}  // namespace platform
